#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The coins owned, with their icon; read from the stored progress whenever it is shown.
class StoredCoinArea : public engine::Behaviour {
  public:
    /// Shows the stored coin count.
    void Refresh();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void OnEnable() override;

  private:
    engine::Ref<engine::Image> _coinImage;
    engine::Ref<engine::Text> _coinText;
};

}  // namespace game
