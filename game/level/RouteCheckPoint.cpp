/*
 * Binds the jump flag and jump height by name, so that each checkpoint can carry its own values.
 */
#include "game/level/RouteCheckPoint.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void RouteCheckPoint::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<RouteCheckPoint>("RouteCheckPoint")
        .Field("ShouldJump", &RouteCheckPoint::ShouldJump)
        .Field("JumpPower", &RouteCheckPoint::JumpPower);
}

CATCHBACK_REGISTER_TYPE(RouteCheckPoint);

}  // namespace game
