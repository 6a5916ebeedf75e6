#pragma once

#include <vector>

#include "engine/assets/Resource.h"
#include "game/data/SkinInfo.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The skin catalogue and the gift order (settings asset "SkinSetting").
class SkinSetting : public engine::Resource {
  public:
    /// How much the skin-gift meter (0 to 100) rises per cleared level.
    int IncreaseProgressAmountWhenLevelClear() const { return _increaseProgressAmountWhenLevelClear; }
    /// The catalogue; a skin index is a position in it.
    const std::vector<SkinInfo>& Skins() const { return _skins; }
    /// Skin indices in the order the gift meter gives them away.
    const std::vector<int>& GiftHandSkinPriority() const { return _giftHandSkinPriority; }

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    int _increaseProgressAmountWhenLevelClear = 0;
    std::vector<SkinInfo> _skins;
    std::vector<int> _giftHandSkinPriority;
};

}  // namespace game
