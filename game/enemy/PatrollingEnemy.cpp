#include "game/enemy/PatrollingEnemy.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"
#include "game/enemy/RouteMove.h"

namespace game {

void PatrollingEnemy::Awake() {
    _core = GetComponent<EnemyCore>();
    _thrower = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    _defaultPos = GetTransform().Position();
    InGameEvents::Subscribe(this);
}

void PatrollingEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PatrollingEnemy::Start() {
    if (_core && _core->Attackable() && _thrower) _thrower->GenerateBall();
}

void PatrollingEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) StopPatrol();
    if (eventType == GameEventType::PlayerSpawned)
        if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
            _playerTransform = &player->GetTransform();
}

void PatrollingEnemy::OnStartAction() {
    if (!_core || !_core->Attackable() || _core->IsDead()) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

void PatrollingEnemy::OnHitBall() {
    if (!_isThrowing && _animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
}

void PatrollingEnemy::OnDeath() {
    StopAllRoutines();
    // The route container leaves the phase group with the enemy in it.
    if (engine::Transform* container = GetTransform().Parent()) container->SetParent(nullptr, true);
}

void PatrollingEnemy::StopPatrol() {
    StopRoutine(_attackRoutine);
    StopAllRoutines();
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

engine::Routine PatrollingEnemy::AttackRoutine() {
    if (!_thrower) co_return;
    co_await engine::WaitForSeconds(_firstActionDelay);
    for (;;) {
        _isThrowing = true;
        if (!_isFirstThrow) co_await _thrower->PickUpBall();
        co_await _thrower->ThrowBall();
        _isThrowing = false;
        co_await engine::WaitForSeconds(_stayTimeAfterThrowing);
        _isFirstThrow = false;
        co_await MoveNextCheckPoint();
        co_await engine::WaitForSeconds(_actionInterval * EnemyThrow::GetActionIntervalMultiplier());
    }
}

engine::Routine PatrollingEnemy::MoveNextCheckPoint() {
    engine::Transform* points = _checkPoints.Get();
    if (!points || points->ChildCount() == 0) co_return;
    engine::Vec3 target;
    if (!_currentCheckPoint) {
        _currentCheckPoint = points->GetChild(0);
        target = _currentCheckPoint->Position();
    } else {
        const int next = _currentCheckPoint->GetSiblingIndex() + 1;
        if (next >= points->ChildCount()) {
            _currentCheckPoint.Reset();
            target = _defaultPos;
        } else {
            _currentCheckPoint = points->GetChild(next);
            target = _currentCheckPoint->Position();
        }
    }
    co_await RunRouteLeg(GetTransform(), target, _moveDurationPerUnit, _animation, _playerTransform);
}

void PatrollingEnemy::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PatrollingEnemy>("PatrollingEnemy")
        .Field("_firstActionDelay", &PatrollingEnemy::_firstActionDelay)
        .Field("_actionInterval", &PatrollingEnemy::_actionInterval)
        .Field("_stayTimeAfterThrowing", &PatrollingEnemy::_stayTimeAfterThrowing)
        .Field("_moveDurationPerUnit", &PatrollingEnemy::_moveDurationPerUnit)
        .Field("_checkPoints", &PatrollingEnemy::_checkPoints);
}

CATCHBACK_REGISTER_TYPE(PatrollingEnemy);

}  // namespace game
