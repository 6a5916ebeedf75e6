/*
 * Looks up the Animator on its own object at the start and passes it to HandPoseKeys::Apply every
 * frame.
 */
#include "game/admode/AnimationHandsLeft.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/admode/HandPoseKeys.h"

namespace game {

void AnimationHandsLeft::Start() {
    _mao = GetSceneObject().GetComponent<engine::Animator>();
}

void AnimationHandsLeft::Update() {
    // True picks the left key column; without an animator the frame does nothing.
    if (engine::Animator* animator = _mao.Get()) HandPoseKeys::Apply(*animator, true);
}

void AnimationHandsLeft::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<AnimationHandsLeft>("animation_handsleft");
}

CATCHBACK_REGISTER_TYPE(AnimationHandsLeft);

}  // namespace game
