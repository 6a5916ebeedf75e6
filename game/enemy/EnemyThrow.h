#pragma once

#include <memory>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Template;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class Ball;
class EnemyAnimation;

/// The ball hand of a throwing enemy: makes the ball it holds, plays the pick-up and throw,
/// sends the ball on an arc at the player, drops it when hit or dead, and scales the pace of
/// every enemy attack with the player's progress (the more levels cleared, the faster, up to a
/// limit).
class EnemyThrow : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Multiplies the behaviours' pauses: 1 - 0.1 t, at least 0.7 (t = (clear count + 1) / 10).
    static float GetActionIntervalMultiplier();
    /// The animation speed bonus during pick-up and throw: 0.05 t, at most 0.3.
    static float GetActionAnimSpeedMultiplier();
    /// Multiplies a thrown ball's flight time: 1 - 0.1 t, at least 0.5.
    static float GetBallSpeedMultiplier();

    bool HasBall() const;
    /// The ball held now, or nullptr.
    Ball* GrabbedBall() const;
    /// Makes a ball in the hand (a bomb when this enemy throws bombs). A ball already held stays
    /// where it is and is no longer tracked.
    void GenerateBall();
    /// Lets go of the held ball: it falls freely and no longer hurts anyone.
    void DropBall();
    /// The pick-up motion, ending with a ball in the hand.
    engine::Routine PickUpBall();
    /// The throw motion, ending with the ball on its way to the player.
    engine::Routine ThrowBall();

    bool IsDead() const { return _isDead; }
    void SetIsDead(bool dead) { _isDead = dead; }

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine DropBallIfDead();

    bool _bombThrowing = false;
    engine::Ref<engine::Transform> _grabbedBallPos;
    std::shared_ptr<const engine::Template> _ballTemplate;
    engine::Ref<EnemyAnimation> _animation;
    engine::Ref<Ball> _grabbedBall;
    engine::Ref<engine::Transform> _playerTransform;
    bool _isDead = false;
};

}  // namespace game
