#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// A point of the player's walk between phases; the player reaches it by a jump when asked to.
class RouteCheckPoint : public engine::Behaviour {
  public:
    bool ShouldJump = false;
    /// Height of that jump, in world units.
    float JumpPower = 1.0f;

    static void RegisterType(engine::TypeRegistry& registry);
};

}  // namespace game
