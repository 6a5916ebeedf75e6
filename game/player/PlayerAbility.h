#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Selects the player's one ability: its children are "no ability" (child 0) and one child per
/// ability; the child at the stored ability index is the one made active and enabled.
class PlayerAbility : public engine::Behaviour {
  public:
    /// Activates and enables the child at the stored index, deactivates the rest.
    void LoadAbility();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
};

}  // namespace game
