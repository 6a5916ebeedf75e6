/*
 * Fetches the Animator of its own object once in Start, then lets HandPoseKeys::Apply drive it
 * from Update.
 */
#include "game/admode/AnimationHandsRight.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/admode/HandPoseKeys.h"

namespace game {

void AnimationHandsRight::Start() {
    _mao = GetSceneObject().GetComponent<engine::Animator>();
}

void AnimationHandsRight::Update() {
    // False picks the right key column; a missing animator just skips the frame.
    if (engine::Animator* animator = _mao.Get()) HandPoseKeys::Apply(*animator, false);
}

void AnimationHandsRight::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<AnimationHandsRight>("animation_handsright");
}

CATCHBACK_REGISTER_TYPE(AnimationHandsRight);

}  // namespace game
