#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Collider;
class ParticleEffect;
class SceneObject;
class Template;
class Transform;
class TypeRegistry;
struct Collision;
}  // namespace engine

namespace game {

class Ball;
class BigBallAbility;
class PlayingWindowHandler;

/// The player's right hand. It catches an enemy's ball that touches it while it is free,
/// deflects the ball when it is busy (and then makes the ball it holds heavy), makes a ball of its
/// own when a set-up needs one, and throws in a short wind-up and follow-through, straight at a
/// point or homing over targets. Where it is and when it throws is the controller's business.
class PlayerHand : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Experience for a catch and for a deflection.
    static constexpr int CATCH_XP = 200;
    static constexpr int DEFLECT_XP = 100;
    /// Seconds of the wind-up and of the follow-through.
    static constexpr float SWING_SECONDS = 0.2f;
    /// Homing speed of a thrown ball.
    static constexpr float HOMING_SPEED = 30.0f;

    engine::Collider* HandCollider() const { return _handCollider.Get(); }
    /// The holding point has a ball.
    bool HasBall() const;
    /// From the start of a throw until its follow-through ends.
    bool IsThrowing() const { return _isThrowing; }
    /// The ball in hand; nullptr after a throw releases it.
    Ball* GrabbedBall() const;
    engine::Transform* GrabbedBallPos() const { return _grabbedBallPos.Get(); }

    /// Makes a ball of its own in the hand.
    void GenerateBall();
    /// A throw at `targetPos`; the caller runs it on its own component. A power of 0 means
    /// distance x 0.05 + 2; the ball aims 2 units above the target.
    engine::Routine StartThrow(engine::Vec3 targetPos, float fixedThrowPower);
    /// A homing throw over `targets` in order.
    engine::Routine StartHomingThrow(std::vector<engine::Ref<engine::Transform>> targets);
    /// Makes the held ball heavy (once), with flames and a burst.
    void SetHeavyBall();
    /// Shows the model of the stored hand skin.
    void LoadSkin();

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void OnCaughtBall(Ball& ball);
    void DeflectBall(Ball& ball);
    void TakeBall(Ball& ball);
    void ShakeModel();
    void AwardXP(int value);

    engine::Ref<engine::Transform> _grabbedBallPos;
    engine::Ref<engine::SceneObject> _handModel;
    engine::Ref<engine::Transform> _handSkins;
    engine::Ref<engine::Collider> _handCollider;
    engine::Ref<engine::Transform> _throwStartPos;
    engine::Ref<engine::Transform> _throwEndPos;
    engine::Ref<engine::ParticleEffect> _heavyBallFireEffect;
    engine::Ref<engine::ParticleEffect> _heavyBallImpactEffect;
    engine::Ref<BigBallAbility> _bigBallAbility;
    std::shared_ptr<const engine::Template> _ballTemplate;
    std::shared_ptr<const engine::Template> _catchEffect;
    bool _isThrowing = false;
    engine::Ref<Ball> _grabbedBall;
    engine::Ref<PlayingWindowHandler> _playingWindow;
};

}  // namespace game
