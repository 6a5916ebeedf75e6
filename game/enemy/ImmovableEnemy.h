#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/enemy/IEnemyLifecycle.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class EnemyAnimation;
class EnemyCore;
class EnemyThrow;

/// The simplest enemy: stands where it is and throws, pauses, picks up a new ball and throws
/// again. A hit stops it for a second; it also stops once the player catches a ball in the
/// first tutorials.
class ImmovableEnemy : public engine::Behaviour,
                       public IEnemyLifecycle,
                       public IEventSubscribable<GameEventType> {
  public:
    /// Seconds after a hit until the attack starts over.
    static constexpr float RESTART_DELAY = 1.0f;

    void OnStartAction() override;
    void OnHitBall() override;
    void OnDeath() override;
    /// Stops every routine of this behaviour (the attack, a pick-up or throw, a pending restart).
    void StopAttack();
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine AttackRoutine();

    float _firstActionDelay = 1.0f;
    float _actionInterval = 2.0f;
    engine::Ref<EnemyCore> _core;
    engine::Ref<EnemyThrow> _thrower;
    engine::Ref<EnemyAnimation> _animation;
    engine::RoutineHandle _attackRoutine;
    bool _isFirstThrow = true;
};

}  // namespace game
