#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class ParticleEffect;
class SceneObject;
class Template;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class Ball;

/// The cannon that takes the hand's place in bonus levels: every shot makes a fresh ball with the
/// bonus look, kicks the model with a punch and a puff of smoke, and fires it high at a point or
/// homing at targets. When and where it fires is the hands controller's choice.
class BallCannon : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    static constexpr float SHOT_POWER = 1.5f;
    static constexpr float AIM_ABOVE_TARGET = 4.0f;
    static constexpr float HOMING_SPEED = 30.0f;

    /// Fires a fresh ball at `targetPos` + 4 up with power 1.5.
    void Shoot(const engine::Vec3& targetPos);
    /// Fires a fresh ball homing over `targets`.
    void StartHomingShoot(std::vector<engine::Ref<engine::Transform>> targets);
    /// True only while a shooting call runs.
    bool IsShooting() const { return _isShooting; }

    void OnTriggerEvent(GameEventType) override {}

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void GenerateBall();
    void Kick();

    engine::Ref<engine::Transform> _loadedBallPos;
    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::ParticleEffect> _smokeEffect;
    std::shared_ptr<const engine::Template> _ballTemplate;
    bool _isShooting = false;
    engine::Ref<Ball> _loadedBall;
};

}  // namespace game
