#pragma once

#include <vector>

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

/// An enemy that bounces between trampolines: high jumps from one to the next, throwing in the
/// middle of the last one, then a new ball and small hops in place. Every take-off makes the
/// trampoline wobble. It never pauses, so the jumps set its pace.
class JumpingEnemy : public engine::Behaviour,
                     public IEnemyLifecycle,
                     public IEventSubscribable<GameEventType> {
  public:
    static constexpr float HIGH_JUMP_SECONDS = 1.3f;
    /// The moment after take-off of the jump's action (throw or jump pose, wobble, next trampoline).
    static constexpr float ACTION_TIME = 0.2f;
    static constexpr float LOW_HOP_HEIGHT = 0.5f;
    static constexpr float LOW_HOP_SECONDS = 0.7f;
    static constexpr float RESTART_DELAY = 1.0f;

    void OnStartAction() override;
    void OnHitBall() override;
    void OnDeath() override;
    /// Stops the attack routine; a jump in the air is a tween and lands anyway.
    void StopAttack();
    /// The trampoline after `current` in the list, the first after the last or for one not listed.
    engine::Transform* GetNextTrampoline(const engine::Transform* current) const;
    engine::Transform* CurrentTrampoline() const { return _currentTrampoline.Get(); }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine AttackRoutine();
    void Wobble(engine::Transform* trampoline, float strength, float seconds);

    float _firstActionDelay = 1.0f;
    float _highJumpPower = 3.0f;
    int _highJumpNum = 1;
    int _lowJumpNum = 1;
    std::vector<engine::Ref<engine::Transform>> _usingTrampolines;
    engine::Ref<EnemyCore> _core;
    engine::Ref<EnemyThrow> _thrower;
    engine::Ref<EnemyAnimation> _animation;
    engine::RoutineHandle _attackRoutine;
    engine::Ref<engine::Transform> _currentTrampoline;
};

}  // namespace game
