/*
 * Runs the attack cycle of enemies that throw and then walk one leg of a route. OnStartAction
 * starts the cycle as a routine, and each round awaits the thrower, the subclass's
 * MoveNextCheckPoint and a pause. Awake gathers the components and the home position and Start
 * loads the first ball, so both must have run before the cycle begins. The enemy's death or the
 * player's ends the cycle by stopping its routines.
 */
#include "game/enemy/RouteThrowerEnemy.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"
#include "game/enemy/RouteMove.h"

namespace game {

void RouteThrowerEnemy::Awake() {
    _core = GetComponent<EnemyCore>();
    _thrower = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    _defaultPos = GetTransform().Position();
    InGameEvents::Subscribe(this);
}

void RouteThrowerEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

void RouteThrowerEnemy::Start() {
    if (_core && _core->Attackable() && _thrower) _thrower->GenerateBall();
}

void RouteThrowerEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) StopPatrol();
    if (eventType == GameEventType::PlayerSpawned)
        if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
            _playerTransform = &player->GetTransform();
}

void RouteThrowerEnemy::OnStartAction() {
    // Checked on each start, as a delayed restart after a hit can arrive when the enemy is already
    // dead.
    if (!_core || !_core->Attackable() || _core->IsDead()) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

void RouteThrowerEnemy::OnDeath() {
    StopAllRoutines();
    // The route container leaves the phase group with the enemy in it.
    if (engine::Transform* container = GetTransform().Parent()) container->SetParent(nullptr, true);
}

void RouteThrowerEnemy::StopPatrol() {
    StopRoutine(_attackRoutine);
    StopAllRoutines();
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

engine::Routine RouteThrowerEnemy::AttackRoutine() {
    if (!_thrower) co_return;
    co_await engine::WaitForSeconds(_firstActionDelay);
    for (;;) {
        _isThrowing = true;
        // The first ball was loaded in Start. The flag is a member, so a cycle restarted after the
        // first full round still begins with a pick-up.
        if (!_isFirstThrow) co_await _thrower->PickUpBall();
        co_await _thrower->ThrowBall();
        _isThrowing = false;
        co_await engine::WaitForSeconds(_stayTimeAfterThrowing);
        _isFirstThrow = false;
        co_await MoveNextCheckPoint();
        // The multiplier is asked for anew each round, so a change applies from the next wait.
        co_await engine::WaitForSeconds(_actionInterval * EnemyThrow::GetActionIntervalMultiplier());
    }
}

engine::Routine RouteThrowerEnemy::WalkTo(engine::Vec3 target) {
    return RunRouteLeg(GetTransform(), target, _moveDurationPerUnit, _animation, _playerTransform);
}

}  // namespace game
