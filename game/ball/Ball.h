#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ball/BallOwner.h"
#include "game/ball/BallTrajectory.h"
#include "game/ball/BallWeight.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Collider;
class ParticleEffect;
class Rigidbody;
class SphereCollider;
class Template;
class Transform;
class TypeRegistry;
struct Collision;
}  // namespace engine

namespace game {

class BombDamageArea;
class LocalGravity;
class ResourceEffect;

/// The game's only projectile. Whoever makes a ball (the hand, an enemy, a cannon) makes it at a
/// holding point and puts it in the held state at once; from then on the ball owns its state:
/// its owner, how it moves (held, thrown, on an arc, homing, reflected), its weight, its look and
/// the timers that remove it. It also decides what it does when it touches something.
class Ball : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Speed of a reflected ball per unit of the direction given to Reflect.
    static constexpr float REFLECT_SPEED = 16.0f;
    /// Mass of a heavy and of a medium ball.
    static constexpr float HEAVY_MASS = 300.0f;
    static constexpr float MEDIUM_MASS = 1.0f;
    /// Seconds until a thrown or homing ball is removed, and an exploded bomb.
    static constexpr float FLIGHT_LIFETIME = 5.0f;
    static constexpr float EXPLOSION_LIFETIME = 1.0f;
    /// How long a heavy ball stays heavy after a straight throw and after a homing throw.
    static constexpr float HEAVY_THROW_PERIOD = 2.0f;
    static constexpr float HEAVY_HOMING_PERIOD = 3.0f;
    /// Default homing speed in units per second.
    static constexpr float DEFAULT_HOMING_SPEED = 30.0f;

    // --- state ---
    BallOwner Owner() const { return _owner; }
    void SetOwner(BallOwner owner) { _owner = owner; }
    BallTrajectory Trajectory() const { return _trajectory; }
    BallWeight Weight() const { return _weight; }
    /// Heavy sets the body's mass to 300, Medium to 1.
    void SetWeight(BallWeight weight);
    /// Set on the templates of fever balls.
    bool IsFeverBall() const { return _isFeverBall; }
    bool IsBomb() const { return _isBomb; }
    bool IsSpeedy() const { return _isSpeedy; }
    /// Held: its body has every position and rotation axis frozen.
    bool IsHeld() const;
    /// The ball's solid collider: the first sphere collider in its active hierarchy.
    engine::SphereCollider* Collider() const { return _collider.Get(); }
    /// The raycast target of an enemy's ball on its arc (the bonus cannon aims at it).
    engine::Collider* TouchArea() const { return _touchArea.Get(); }
    engine::Rigidbody* Body() const { return _rb.Get(); }
    /// The target steered at now, or nullptr.
    engine::Transform* CurrentHomingTarget() const;
    const std::vector<engine::Ref<engine::Transform>>& HomingTargets() const { return _homingTargets; }
    float HomingSpeed() const { return _homingSpeed; }
    /// Velocity measured over the last physics step.
    engine::Vec3 LastVelocity() const { return _lastVelocity; }
    /// The velocity to carry on with after something got in the way: the body's own velocity as
    /// it entered this step, or the measured one when the body was carried (a tween).
    engine::Vec3 CarryOnVelocity() const;
    /// Whether an arc flight is under way.
    bool IsOnArc() const { return _fireTween.IsActive(); }

    // --- launching ---
    /// Enters the held state: frozen, trigger collider, upright, no arc.
    void Grabbed();
    /// Leaves the held state and detaches from its parent.
    void UnGrabbed();
    /// A straight physics throw: a velocity change of (target - position) x power (doubled when
    /// speedy). Only a held ball can be fired.
    void Fire(const engine::Vec3& targetPos, float power);
    /// An enemy's throw: flies a Catmull-Rom arc through the point 0.05 x distance above the
    /// middle, at constant speed over `duration` seconds, then drifts on at its arrival speed.
    void FireUsingTween(const engine::Vec3& targetPos, float duration);
    /// Homing flight over `targets` in order (at least one) at `speed` units per second.
    void SetHomingTargets(std::vector<engine::Ref<engine::Transform>> targets, float speed);
    /// Bounces off with a velocity of `direction` x 16.
    void Reflect(const engine::Vec3& direction);
    /// The body's velocity, or the measured one when the body stands still (tweened flight).
    engine::Vec3 GetVelocity() const;

    // --- looks ---
    void SetTrailVisible(bool isVisible);
    /// Doubles the throw and homing speed; windy aura.
    void SetSpeedy();
    /// Heavy, with a lightning aura.
    void SetPowerful();
    /// Shows the bomb and makes the ball a bomb.
    void SetBombState();
    /// Shows the bonus-level ball.
    void SetBonusStageSkin();
    /// Grows to `newScale` over 0.4 s with a pop.
    void SetScaleWithAnim(const engine::Vec3& newScale);
    /// Shows the model of the stored ball skin.
    void LoadSkin();

    /// Ends homing: no targets, gravity on, normal trajectory.
    void StopHoming();
    /// Sets off a bomb where it is (the blast volume turns on for a second).
    void Explode();

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void ResolveCollider();
    void SetGravity(bool useGravity);
    void StartSpin();
    void StopFireTween();
    void SetNextHomingTarget();
    void DestroyWithDelay(float delay);
    void SetTouchAreaEnabled(bool enabled);
    void StartHeavyPeriod(float seconds);
    /// The direction a medium ball bounces off a contact in: its motion mirrored about the normal.
    engine::Vec3 BounceDirection(const engine::Collision& collision) const;
    void OnHitEnemy(const engine::Collision& collision);
    void OnHitInteractiveObject(const engine::Collision& collision);
    void OnHitBall(const engine::Collision& collision);
    void OnHitBarricade(const engine::Collision& collision);
    void Spawn(const std::shared_ptr<const engine::Template>& effect, const engine::Vec3& position);

    // Editor-set.
    engine::Ref<engine::Transform> _ballModels;
    engine::Ref<engine::Transform> _bonusStageModel;
    engine::Ref<engine::Transform> _feverBallModel;
    engine::Ref<engine::Transform> _bombModel;
    engine::Ref<engine::ParticleEffect> _trailEffect;
    engine::Ref<engine::ParticleEffect> _windyAuraEffect;
    engine::Ref<engine::ParticleEffect> _lightningAuraEffect;
    engine::Ref<engine::Collider> _touchArea;
    engine::Ref<BombDamageArea> _bombDamageArea;
    engine::Ref<ResourceEffect> _resourceEffect;
    std::shared_ptr<const engine::Template> _hitEffect;
    std::shared_ptr<const engine::Template> _explosionEffect;
    bool _isFeverBall = false;
    bool _isBomb = false;
    BallOwner _owner = BallOwner::None;

    // Run time.
    BallTrajectory _trajectory = BallTrajectory::Normal;
    BallWeight _weight = BallWeight::Medium;
    engine::Ref<engine::SphereCollider> _collider;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<LocalGravity> _localGravity;
    engine::Tween _fireTween;
    std::vector<engine::Ref<engine::Transform>> _homingTargets;
    // Index of the target steered at in _homingTargets, -1 when not homing.
    int _currentHomingIndex = -1;
    // The current target vanished: the ball was left to drift.
    bool _homingTargetLost = false;
    engine::Vec3 _lastVelocity{};
    engine::Vec3 _lastPos{};
    // The body's velocity when this step began (before the contacts of the step).
    engine::Vec3 _stepVelocity{};
    bool _hasLastPos = false;
    float _homingSpeed = DEFAULT_HOMING_SPEED;
    bool _isSpeedy = false;
    engine::RoutineHandle _destroyTimer;
};

}  // namespace game
