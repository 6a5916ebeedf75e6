#pragma once

#include <memory>

#include "engine/math/Vec3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Template;
class Transform;
class TypeRegistry;
struct Collision;
}  // namespace engine

namespace game {

class Ball;

/// One hand of the ad-capture set-ups: a simpler hand than the player's. It catches an enemy's
/// ball that touches it while it is free, sends the ball back when it is busy, and throws with
/// a plain physics throw at a point; no aiming, locking or homing. A controller (the finger, or
/// a scripted player) decides where it goes and when it throws.
class PlayerHandAd : public engine::Behaviour {
  public:
    /// Seconds of each leg of the throw: to the wind-up point, to the follow-through point, home.
    static constexpr float SWING_SECONDS = 0.2f;
    /// The throw aims this far above the target.
    static constexpr float AIM_ABOVE_TARGET = 1.3f;
    /// Without a given power the throw takes the distance to the target times this.
    static constexpr float POWER_PER_UNIT = 0.4f;
    /// How long the catch routine lasts after the ball is in hand.
    static constexpr float CATCH_PAUSE = 0.5f;
    /// The return to the resting pose after a catch: a pause, then the move.
    static constexpr float RESET_DELAY = 0.2f;
    static constexpr float RESET_SECONDS = 0.3f;

    /// The holding point has a ball.
    bool HasBall() const;
    /// A throw motion is under way (with or without the ball still in hand).
    bool IsThrowing() const { return _isThrowing; }
    /// The ball caught or made last (it may be gone or thrown since).
    Ball* GrabbedBall() const;
    /// The hand's local position when it was made: where ResetPos brings it back.
    engine::Vec3 DefaultLocalPos() const { return _defaultLocalPos; }

    /// Makes a ball of its own at the holding point (scripted shots start with one in hand).
    void GenerateBall();
    /// The catch: takes the ball, shakes the hand and announces it; then pauses briefly.
    engine::Routine OnCaughtBall(Ball& ball);
    /// Sends a ball that hit the busy hand back out, level and forwards.
    void ReflectBall(Ball& ball);
    /// Back to the resting pose after a catch (set-ups with two hands).
    engine::Routine ResetPos();
    /// The throw: wind-up, release at `enemyPos` (aimed a little above it), follow-through and
    /// back to the local origin. A power of 0 means the distance to the target times 0.4.
    engine::Routine StartThrow(engine::Vec3 enemyPos, float fixedThrowPower);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void ShakeModel();
    void KeepOffTheHand(Ball& ball);

    engine::Ref<engine::Transform> _grabbedBallPos;
    engine::Ref<engine::SceneObject> _handModel;
    engine::Ref<engine::Transform> _throwStartPos;
    engine::Ref<engine::Transform> _throwEndPos;
    std::shared_ptr<const engine::Template> _ballTemplate;
    std::shared_ptr<const engine::Template> _catchEffect;
    bool _isThrowing = false;
    engine::Ref<Ball> _grabbedBall;
    engine::Vec3 _defaultLocalPos{};
};

}  // namespace game
