/*
 * Registers the receiver together with OnLanded under its name, so that the method can be found by
 * that string.
 */
#include "game/player/PlayerAnimationEvents.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void PlayerAnimationEvents::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerAnimationEvents>("PlayerAnimationEvents")
        .Method("OnLanded", &PlayerAnimationEvents::OnLanded);
}

CATCHBACK_REGISTER_TYPE(PlayerAnimationEvents);

}  // namespace game
