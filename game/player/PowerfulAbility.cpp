/*
 * Gives a ball its powerful state by calling SetPowerful on it, and leaves the registration of its
 * field to HandField.
 */
#include "game/player/PowerfulAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/player/PlayerHand.h"  // the field's type, for its registration

namespace game {

void PowerfulAbility::ApplyTo(Ball& ball) {
    ball.SetPowerful();
}

void PowerfulAbility::RegisterType(engine::TypeRegistry& registry) {
    auto type = registry.AddComponent<PowerfulAbility>("PowerfulAbility");
    HandField(type);
}

CATCHBACK_REGISTER_TYPE(PowerfulAbility);

}  // namespace game
