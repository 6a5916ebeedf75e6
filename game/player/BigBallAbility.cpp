/*
 * Scales a caught ball to 2.5 on each axis with an animation. The base class decides when that
 * happens, and the registration adds only the hand field it shares.
 */
#include "game/player/BigBallAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vec3.h"
#include "game/ball/Ball.h"
#include "game/player/PlayerHand.h"  // the field's type, for its registration

namespace game {

void BigBallAbility::ApplyTo(Ball& ball) {
    ball.SetScaleWithAnim(engine::Vec3(2.5f, 2.5f, 2.5f));
}

void BigBallAbility::RegisterType(engine::TypeRegistry& registry) {
    auto type = registry.AddComponent<BigBallAbility>("BigBallAbility");
    HandField(type);
}

CATCHBACK_REGISTER_TYPE(BigBallAbility);

}  // namespace game
