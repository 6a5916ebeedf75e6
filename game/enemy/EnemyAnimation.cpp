/*
 * Translates the states enemy logic asks for into writes on an animator found among the children.
 * Awake caches the declared parameter names, and both SetState overloads consult that cache
 * through Has before touching the controller. Without an animator, requests do nothing.
 */
#include "game/enemy/EnemyAnimation.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {
constexpr const char* RUNNING = "Running";
constexpr const char* WALKING = "Walking";
constexpr const char* CROUCHING = "Crouching";
constexpr const char* JUMPING = "Jumping";
constexpr const char* PICK_UP_BALL = "PickUpBall";
constexpr const char* THROW = "Throw";
constexpr const char* DEATH = "Death";
// Serves twice: as the parameter name looked up by Has and as the state name given to Play.
constexpr const char* KNOCK_BACK = "KnockBack";
}  // namespace

// The names are read once, so parameters appearing later would go unnoticed. With no animator the
// list stays empty.
void EnemyAnimation::Awake() {
    _animator = GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = _animator.Get()) _parameterNames = animator->ParameterNames();
}

bool EnemyAnimation::Has(const char* name) const {
    return std::find(_parameterNames.begin(), _parameterNames.end(), name) != _parameterNames.end();
}

// Running sets its own bool to true and the Walking, Crouching and Death bools to false. Idle has
// no parameter: it is simply all four false with no trigger fired, and the KnockBack body state
// ends up the same.
void EnemyAnimation::SetState(EnemyAnimationState animation) {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // Every request clears the bools it does not name; triggers fire once per request.
    if (Has(RUNNING)) animator->SetBool(RUNNING, animation == EnemyAnimationState::Running);
    if (Has(WALKING)) animator->SetBool(WALKING, animation == EnemyAnimationState::Walking);
    if (Has(CROUCHING)) animator->SetBool(CROUCHING, animation == EnemyAnimationState::Crouching);
    if (animation == EnemyAnimationState::Jumping && Has(JUMPING)) animator->SetTrigger(JUMPING);
    if (animation == EnemyAnimationState::PickUpBall && Has(PICK_UP_BALL)) animator->SetTrigger(PICK_UP_BALL);
    if (animation == EnemyAnimationState::Throw && Has(THROW)) animator->SetTrigger(THROW);
    // Death is a bool like the movement states, so a later request for another state clears it
    // again.
    if (Has(DEATH)) animator->SetBool(DEATH, animation == EnemyAnimationState::Death);
}

// Switches state directly and leaves the body bools as they are, so the body state asked for
// earlier still stands.
void EnemyAnimation::SetState(EnemyUpperBodyAnimState animation) {
    engine::Animator* animator = _animator.Get();
    if (animator && animation == EnemyUpperBodyAnimState::KnockBack && Has(KNOCK_BACK))
        animator->Play(KNOCK_BACK);
}

void EnemyAnimation::SetEnable(bool isEnable) {
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(isEnable);
}

void EnemyAnimation::SetSpeed(float speed) {
    if (engine::Animator* animator = _animator.Get()) animator->SetSpeed(speed);
}

void EnemyAnimation::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<EnemyAnimation>("EnemyAnimation");
}

CATCHBACK_REGISTER_TYPE(EnemyAnimation);

}  // namespace game
