#pragma once

#include "engine/math/Vec3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/enemy/IEnemyLifecycle.h"

namespace engine {
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class EnemyAnimation;
class EnemyCore;
class EnemyThrow;

/// An enemy that walks its route back and forth between throws: out to the last point, back to
/// where it started, out again. A hit stops it on the spot, turns it to the player, and it starts
/// over a second later.
class RoundTripEnemy : public engine::Behaviour,
                       public IEnemyLifecycle,
                       public IEventSubscribable<GameEventType> {
  public:
    /// Seconds after a hit until the attack starts over.
    static constexpr float RESTART_DELAY = 1.0f;

    void OnStartAction() override;
    void OnHitBall() override;
    void OnDeath() override;
    void StopPatrol();
    /// One move to the next point, out or back.
    engine::Routine MoveNextCheckPoint();
    /// The point of the last move started; nullptr at the start and on the way back home.
    engine::Transform* CurrentCheckPoint() const { return _currentCheckPoint.Get(); }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine AttackRoutine();

    float _firstActionDelay = 1.0f;
    float _actionInterval = 1.0f;
    float _stayTimeAfterThrowing = 0.5f;
    float _moveDurationPerUnit = 0.2f;
    engine::Ref<engine::Transform> _checkPoints;
    engine::Ref<EnemyCore> _core;
    engine::Ref<EnemyThrow> _thrower;
    engine::Ref<EnemyAnimation> _animation;
    engine::Vec3 _defaultPos{};
    engine::RoutineHandle _attackRoutine;
    engine::Ref<engine::Transform> _currentCheckPoint;
    engine::Ref<engine::Transform> _playerTransform;
    bool _isFirstThrow = true;
    bool _isReturnTrip = false;
};

}  // namespace game
