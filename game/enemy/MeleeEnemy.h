#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/enemy/IEnemyLifecycle.h"

namespace engine {
class Collider;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class EnemyAnimation;
class EnemyCore;

/// An enemy without a ball: when its phase starts it turns to the player and walks straight on
/// until it reaches the player (which costs the player health) or is killed. Two seconds after
/// reaching the player it falls on the spot, which counts as a kill. A hit stops it for a second.
class MeleeEnemy : public engine::Behaviour,
                   public IEnemyLifecycle,
                   public IEventSubscribable<GameEventType> {
  public:
    static constexpr float RESTART_DELAY = 1.0f;
    /// Seconds it walks on inside the player's damage area before it falls.
    static constexpr float WALK_ON_SECONDS = 2.0f;

    void OnStartAction() override;
    void OnHitBall() override;
    void OnDeath() override;
    void StopWalking();
    bool IsWalking() const { return _shouldMoveToPlayer; }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine StartWalking();
    engine::Routine ReachedPlayer();

    float _firstActionDelay = 0.5f;
    float _moveSpeed = 2.0f;
    engine::Ref<EnemyCore> _core;
    engine::Ref<EnemyAnimation> _animation;
    engine::Ref<engine::Transform> _playerTransform;
    bool _shouldMoveToPlayer = false;
};

}  // namespace game
