/*
 * Runs a standing thrower's attack as one endless routine that outside calls cancel and start
 * again. OnStartAction starts it; a hit cancels it and books another OnStartAction; death, the
 * player's death and some tutorial catches cancel it. The balls and throw motions belong to
 * EnemyThrow, and this class decides when they happen.
 */
#include "game/enemy/ImmovableEnemy.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"
#include "game/level/LevelManager.h"

namespace game {

void ImmovableEnemy::Awake() {
    _core = GetComponent<EnemyCore>();
    _thrower = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    InGameEvents::Subscribe(this);
}

void ImmovableEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

void ImmovableEnemy::Start() {
    // It holds a ball from the start of the level.
    if (_core && _core->Attackable() && _thrower) _thrower->GenerateBall();
}

void ImmovableEnemy::OnStartAction() {
    // The delayed restart after a hit comes through here too, so the state is checked again at
    // that moment and not just at the phase start.
    if (!_core || !_core->Attackable() || _core->IsDead()) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

void ImmovableEnemy::OnHitBall() {
    if (_animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
    // Must come before the restart is scheduled, because StopAllRoutines would cancel that as
    // well.
    StopAttack();
    // A routine of this component, so a later stop (another hit, death) cancels it.
    ComponentExtensions::ExecWithDelay(*this, RESTART_DELAY, [this] { OnStartAction(); });
}

void ImmovableEnemy::OnDeath() {
    StopAttack();
}

void ImmovableEnemy::StopAttack() {
    StopRoutine(_attackRoutine);
    // The handle covers just the attack; this also reaches a restart still waiting from an earlier
    // hit.
    StopAllRoutines();
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

void ImmovableEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) StopAttack();
    // The reflect tutorial is left out, so there the enemy goes on throwing after a catch.
    if (eventType == GameEventType::BallCaught && LevelManager::IsTutorialLevel() &&
        !LevelManager::IsReflectTutorial())
        StopAttack();
}

engine::Routine ImmovableEnemy::AttackRoutine() {
    if (!_core || !_core->Attackable() || !_thrower) co_return;
    co_await engine::WaitForSeconds(_firstActionDelay);
    for (;;) {
        // The ball made in Start serves the first pass, so the pick-up is skipped there.
        if (!_isFirstThrow) co_await _thrower->PickUpBall();
        co_await _thrower->ThrowBall();
        // An interval of 2 s with 9 levels cleared becomes 2 * 0.9 = 1.8 s. The pause also spaces
        // out passes in which ThrowBall returns at once for lack of a ball or a player.
        co_await engine::WaitForSeconds(_actionInterval * EnemyThrow::GetActionIntervalMultiplier());
        _isFirstThrow = false;
    }
}

void ImmovableEnemy::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ImmovableEnemy>("ImmovableEnemy")
        .Field("_firstActionDelay", &ImmovableEnemy::_firstActionDelay)
        .Field("_actionInterval", &ImmovableEnemy::_actionInterval);
}

CATCHBACK_REGISTER_TYPE(ImmovableEnemy);

}  // namespace game
