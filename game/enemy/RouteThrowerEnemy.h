#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vec3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/enemy/IEnemyLifecycle.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class EnemyAnimation;
class EnemyCore;
class EnemyThrow;

/// What the enemies that walk a route between throws share: holding a ball from the start (when
/// attackable), the attack of throw, pause, one move along the route and wait, the stop at the
/// player's death, and leaving the phase group with the route container at death. Each kind
/// says where the next move goes and how a hit is taken.
class RouteThrowerEnemy : public engine::Behaviour,
                          public IEnemyLifecycle,
                          public IEventSubscribable<GameEventType> {
  public:
    void OnStartAction() override;
    void OnDeath() override;
    void StopPatrol();
    /// One move to the next point of the route.
    virtual engine::Routine MoveNextCheckPoint() = 0;
    /// The point of the last move started; nullptr at the start and on the way back home.
    engine::Transform* CurrentCheckPoint() const { return _currentCheckPoint.Get(); }
    void OnTriggerEvent(GameEventType eventType) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The editor-set fields of every route thrower.
    template <class T>
    static engine::TypeBuilder<T>& RouteFields(engine::TypeBuilder<T>& type) {
        return type.Field("_firstActionDelay", &RouteThrowerEnemy::_firstActionDelay)
            .Field("_actionInterval", &RouteThrowerEnemy::_actionInterval)
            .Field("_stayTimeAfterThrowing", &RouteThrowerEnemy::_stayTimeAfterThrowing)
            .Field("_moveDurationPerUnit", &RouteThrowerEnemy::_moveDurationPerUnit)
            .Field("_checkPoints", &RouteThrowerEnemy::_checkPoints);
    }
    /// Walks (turning, with the run animation) to `target`.
    engine::Routine WalkTo(engine::Vec3 target);

    float _firstActionDelay = 1.0f;
    float _actionInterval = 1.0f;
    float _stayTimeAfterThrowing = 0.5f;
    float _moveDurationPerUnit = 0.2f;
    engine::Ref<engine::Transform> _checkPoints;
    engine::Ref<EnemyCore> _core;
    engine::Ref<EnemyThrow> _thrower;
    engine::Ref<EnemyAnimation> _animation;
    engine::Vec3 _defaultPos{};
    engine::Ref<engine::Transform> _currentCheckPoint;
    engine::Ref<engine::Transform> _playerTransform;
    /// From the pick-up to the release of a throw.
    bool _isThrowing = false;

  private:
    engine::Routine AttackRoutine();

    engine::RoutineHandle _attackRoutine;
    bool _isFirstThrow = true;
};

}  // namespace game
