#pragma once

#include <string>

namespace game {

/// One skin of the catalogue; hand skin n and ball skin n belong together.
class SkinInfo {
  public:
    /// The skin's square picture (an image under assets/resources, "Skins/Hand3.png").
    const std::string& SquareImage() const { return _squareImage; }

  private:
    friend class SkinSetting;
    std::string _squareImage;
};

}  // namespace game
