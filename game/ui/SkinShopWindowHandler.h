#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Template;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIManager;

/// The skin collection opened from the home window: one card per skin of the catalogue, its
/// picture when the hand skin is unlocked (the one in use marked), a lock otherwise. Skins are
/// won through the gift meter; this window only shows them, and its close button hides it.
class SkinShopWindowHandler : public engine::Behaviour {
  public:
    /// Hides the window again.
    void OnClickCloseButton();
    /// Cards made (one per skin).
    int CardCount() const { return _cards; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Transform> _grid;
    std::shared_ptr<const engine::Template> _itemTemplate;
    engine::Ref<UIManager> _uiManager;
    int _cards = 0;
};

}  // namespace game
