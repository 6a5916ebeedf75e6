/*
 * Gives a ball its speedy state by calling SetSpeedy on it, and leaves the registration of its
 * field to HandField.
 */
#include "game/player/SpeedyAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/player/PlayerHand.h"  // the field's type, for its registration

namespace game {

void SpeedyAbility::ApplyTo(Ball& ball) {
    ball.SetSpeedy();
}

void SpeedyAbility::RegisterType(engine::TypeRegistry& registry) {
    auto type = registry.AddComponent<SpeedyAbility>("SpeedyAbility");
    HandField(type);
}

CATCHBACK_REGISTER_TYPE(SpeedyAbility);

}  // namespace game
