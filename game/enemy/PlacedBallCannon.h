#pragma once

#include <memory>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/enemy/IEnemyLifecycle.h"

namespace engine {
class ParticleEffect;
class SceneObject;
class Template;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class Ball;

/// A fixed cannon in a phase that fires balls at the player at a steady rate while its phase
/// lasts. It cannot be hurt or locked and does not hold up the phase's end; its pace ignores
/// the player's progress and its aim has no scatter.
class PlacedBallCannon : public engine::Behaviour,
                         public IEnemyLifecycle,
                         public IEventSubscribable<GameEventType> {
  public:
    /// Flight time per unit of distance to the player.
    static constexpr float FLIGHT_SECONDS_PER_UNIT = 0.09f;

    /// The shooting loop; the phase controller starts it and keeps its handle here.
    engine::Routine StartShooting();
    engine::RoutineHandle& ShootingRoutine() { return _shootingRoutine; }
    /// Loads a fresh ball at the muzzle.
    void GenerateBall();
    Ball* LoadedBall() const;

    // It is never damaged or told to act through the enemy core.
    void OnStartAction() override {}
    void OnHitBall() override {}
    void OnDeath() override {}
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    float _firstActionDelay = 1.0f;
    float _actionInterval = 3.0f;
    engine::Ref<engine::Transform> _generatedBallPos;
    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::ParticleEffect> _smokeEffect;
    std::shared_ptr<const engine::Template> _ballTemplate;
    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<Ball> _generatedBall;
    engine::RoutineHandle _shootingRoutine;
};

}  // namespace game
