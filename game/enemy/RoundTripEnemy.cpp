#include "game/enemy/RoundTripEnemy.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/core/TransformExtensions.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"
#include "game/enemy/RouteMove.h"

namespace game {

void RoundTripEnemy::Awake() {
    _core = GetComponent<EnemyCore>();
    _thrower = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    _defaultPos = GetTransform().Position();
    InGameEvents::Subscribe(this);
}

void RoundTripEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

void RoundTripEnemy::Start() {
    if (_core && _core->Attackable() && _thrower) _thrower->GenerateBall();
}

void RoundTripEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) StopPatrol();
    if (eventType == GameEventType::PlayerSpawned)
        if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
            _playerTransform = &player->GetTransform();
}

void RoundTripEnemy::OnStartAction() {
    if (!_core || !_core->Attackable() || _core->IsDead()) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

void RoundTripEnemy::OnHitBall() {
    if (_animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
    // A move in progress stops where the enemy stands.
    engine::Tweens::Kill(GetTransform());
    if (engine::Transform* player = _playerTransform.Get())
        TransformExtensions::LookYToTarget(GetTransform(), *player);
    StopPatrol();
    ComponentExtensions::ExecWithDelay(*this, RESTART_DELAY, [this] { OnStartAction(); });
}

void RoundTripEnemy::OnDeath() {
    StopAllRoutines();
    // The route container leaves the phase group with the enemy in it.
    if (engine::Transform* container = GetTransform().Parent()) container->SetParent(nullptr, true);
}

void RoundTripEnemy::StopPatrol() {
    StopRoutine(_attackRoutine);
    StopAllRoutines();
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

engine::Routine RoundTripEnemy::AttackRoutine() {
    if (!_thrower) co_return;
    co_await engine::WaitForSeconds(_firstActionDelay);
    for (;;) {
        if (!_isFirstThrow) co_await _thrower->PickUpBall();
        co_await _thrower->ThrowBall();
        co_await engine::WaitForSeconds(_stayTimeAfterThrowing);
        _isFirstThrow = false;
        co_await MoveNextCheckPoint();
        co_await engine::WaitForSeconds(_actionInterval * EnemyThrow::GetActionIntervalMultiplier());
    }
}

engine::Routine RoundTripEnemy::MoveNextCheckPoint() {
    engine::Transform* points = _checkPoints.Get();
    if (!points || points->ChildCount() == 0) co_return;
    engine::Vec3 target;
    if (!_currentCheckPoint) {
        _currentCheckPoint = points->GetChild(0);
        target = _currentCheckPoint->Position();
    } else {
        const int last = points->ChildCount() - 1;
        const int i = _currentCheckPoint->GetSiblingIndex() + (_isReturnTrip ? -1 : 1);
        if (i < 0) {
            _currentCheckPoint.Reset();
            target = _defaultPos;
        } else {
            _currentCheckPoint = points->GetChild(std::min(i, last));
            target = _currentCheckPoint->Position();
        }
        if (i >= last)
            _isReturnTrip = true;
        else if (_isReturnTrip && i < 0)
            _isReturnTrip = false;
    }
    co_await RunRouteLeg(GetTransform(), target, _moveDurationPerUnit, _animation, _playerTransform);
}

void RoundTripEnemy::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<RoundTripEnemy>("RoundTripEnemy")
        .Field("_firstActionDelay", &RoundTripEnemy::_firstActionDelay)
        .Field("_actionInterval", &RoundTripEnemy::_actionInterval)
        .Field("_stayTimeAfterThrowing", &RoundTripEnemy::_stayTimeAfterThrowing)
        .Field("_moveDurationPerUnit", &RoundTripEnemy::_moveDurationPerUnit)
        .Field("_checkPoints", &RoundTripEnemy::_checkPoints);
}

CATCHBACK_REGISTER_TYPE(RoundTripEnemy);

}  // namespace game
