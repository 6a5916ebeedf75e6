/*
 * Sets a random integer on the animator whenever its state is entered, so that the controller can
 * choose between variants.
 */
#include "game/enemy/RandomIntBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Random.h"

namespace game {

void RandomIntBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorState&, int) {
    // The default count of 1 can only give 0; a count of 3 gives 0, 1 or 2, and the same value may
    // come twice running.
    animator.SetInteger(_paramName, engine::Random::Range(0, _animCount));
}

void RandomIntBehaviour::RegisterType(engine::TypeRegistry& registry) {
    registry.AddResource<RandomIntBehaviour>("RandomIntBehaviour")
        .Field("_animCount", &RandomIntBehaviour::_animCount)
        .Field("_paramName", &RandomIntBehaviour::_paramName);
}

CATCHBACK_REGISTER_TYPE(RandomIntBehaviour);

}  // namespace game
