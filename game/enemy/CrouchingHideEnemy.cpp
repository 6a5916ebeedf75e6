/*
 * Runs an enemy that throws, ducks to get a new ball, stands up and throws again. The lifecycle
 * callbacks start and stop a single endless routine: a hit stops it and queues a restart, while
 * its own death or the player's stops it. Thrower, core and animation are separate components
 * found in Awake.
 */
#include "game/enemy/CrouchingHideEnemy.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"

namespace game {

void CrouchingHideEnemy::Awake() {
    _core = GetComponent<EnemyCore>();
    _thrower = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    InGameEvents::Subscribe(this);
}

// Pairs with the Subscribe in Awake, so no event reaches a destroyed enemy.
void CrouchingHideEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

// Makes the ball for the opening throw, which AttackRoutine performs before its own first
// GenerateBall.
void CrouchingHideEnemy::Start() {
    if (_core && _core->Attackable() && _thrower) _thrower->GenerateBall();
}

// Also the target of the delayed restart after a hit, so the death check matters here: an enemy
// killed by that hit must not begin attacking again.
void CrouchingHideEnemy::OnStartAction() {
    if (!_core || !_core->Attackable() || _core->IsDead()) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

// The knock-back is an upper-body state started directly, and the Idle request in StopAttack only
// clears body bools, so the two can be asked for together.
void CrouchingHideEnemy::OnHitBall() {
    if (_animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
    StopAttack();
    ComponentExtensions::ExecWithDelay(*this, RESTART_DELAY, [this] { OnStartAction(); });
}

void CrouchingHideEnemy::OnDeath() {
    StopAttack();
}

void CrouchingHideEnemy::StopAttack() {
    StopRoutine(_attackRoutine);
    StopAllRoutines();
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

void CrouchingHideEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) StopAttack();
}

// Each round is crouch, new ball, hide, stand, throw, pause. The multiplier is fetched anew for
// each scaled wait, so a change takes effect from the next wait on.
engine::Routine CrouchingHideEnemy::AttackRoutine() {
    if (!_core || !_thrower) co_return;
    co_await engine::WaitForSeconds(_firstActionDelay);
    for (;;) {
        // Only until a full round has ended in a throw. A restart after that begins by crouching,
        // whereas one cut short earlier opens with this throw again.
        if (_core->Attackable() && _isFirstThrow) {
            co_await _thrower->ThrowBall();
            co_await engine::WaitForSeconds(_actionInterval * EnemyThrow::GetActionIntervalMultiplier());
        }
        if (_animation) _animation->SetState(EnemyAnimationState::Crouching);
        co_await engine::WaitForSeconds(CROUCH_BEFORE_BALL);
        // The new ball comes while the enemy is out of sight.
        if (_core->Attackable()) _thrower->GenerateBall();
        co_await engine::WaitForSeconds(_hidingDuration * EnemyThrow::GetActionIntervalMultiplier());
        if (_animation) _animation->SetState(EnemyAnimationState::Idle);
        if (_core->Attackable()) {
            co_await engine::WaitForSeconds(STAND_BEFORE_THROW);
            co_await _thrower->ThrowBall();
            _isFirstThrow = false;
        }
        co_await engine::WaitForSeconds(_actionInterval * EnemyThrow::GetActionIntervalMultiplier());
    }
}

void CrouchingHideEnemy::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<CrouchingHideEnemy>("CrouchingHideEnemy")
        .Field("_firstActionDelay", &CrouchingHideEnemy::_firstActionDelay)
        .Field("_hidingDuration", &CrouchingHideEnemy::_hidingDuration)
        .Field("_actionInterval", &CrouchingHideEnemy::_actionInterval);
}

CATCHBACK_REGISTER_TYPE(CrouchingHideEnemy);

}  // namespace game
