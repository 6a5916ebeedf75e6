/*
 * Carries a ball from hand to flight to removal: it is held, launched by force, along a tweened
 * arc or by homing, and answers contacts according to the layer it hits. The owner decides whose
 * hits count, the weight whether the ball bounces or ploughs on, and the trajectory whether
 * FixedUpdate steers it. FixedUpdate also records the ball's motion, which the contact methods use
 * instead of the velocity a collision leaves behind. Grabbed must come before Fire, which ignores
 * a ball that is not held.
 */
#include "game/ball/Ball.h"

#include <algorithm>
#include <array>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/SoundEffects.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BombDamageArea.h"
#include "game/ball/IInteractiveObject.h"
#include "game/ball/LocalGravity.h"
#include "game/ball/ResourceEffect.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyCore.h"
#include "game/objects/GlassWall.h"
#include "game/player/LockOnTarget.h"

namespace game {

namespace {

constexpr float SPIN_SPEED = 1000.0f;
constexpr float ARC_HEIGHT_PER_UNIT = 0.05f;
constexpr int ARC_PATH_RESOLUTION = 10;
constexpr float GROW_SECONDS = 0.4f;
constexpr float GROW_FORWARD_OFFSET = 0.2f;

const char* const HIT_SOUND = "SE/Special Hit 3_4";

// An enemy is alive while it has a core that is not dead; a target without a core (an explosive
// object) counts as alive, a target that no longer exists does not.
bool TargetAlive(const engine::Ref<engine::Transform>& target) {
    engine::Transform* t = target.Get();
    if (!t) return false;
    EnemyCore* core = t->GetSceneObject().GetComponentInParent<EnemyCore>(true);
    return !core || !core->IsDead();
}

}  // namespace

// ---------------------------------------------------------------- life

void Ball::Awake() {
    LoadSkin();
    // LoadSkin looks up the collider as well, but returns early when there is no models object, so
    // the lookup is repeated here.
    ResolveCollider();
    _rb = GetComponent<engine::Rigidbody>();
    _localGravity = GetComponent<LocalGravity>();
    // The touch area is on only for a tweened flight: FireUsingTween enables it and Reflect
    // switches it off again.
    SetTouchAreaEnabled(false);
    if (BombDamageArea* area = _bombDamageArea.Get()) area->SetColliderEnabled(false);
    InGameEvents::Subscribe(this);
}

void Ball::OnDestroy() {
    InGameEvents::Dispose(this);
    // The tween's completion callback captures this ball, so it must not outlive it.
    _fireTween.Kill();
}

void Ball::ResolveCollider() {
    // The sphere may belong to a model, so LoadSkin, SetBombState and SetBonusStageSkin call this
    // again after switching models.
    _collider = GetComponentInChildren<engine::SphereCollider>();
}

void Ball::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::EnemyKilled) {
        // The event does not name the enemy, so any kill moves a homing player ball on to its next
        // living target.
        if (_owner == BallOwner::Player && _trajectory == BallTrajectory::Homing) SetNextHomingTarget();
    } else if (eventType == GameEventType::BallSkinChanged) {
        LoadSkin();
    }
}

// ---------------------------------------------------------------- physics step

void Ball::FixedUpdate() {
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    const engine::Vec3 position = rb->Position();
    // Measured rather than read from the body, so it is also right while a tween carries the ball.
    if (_hasLastPos) _lastVelocity = (position - _lastPos) / engine::Time::FixedDeltaTime();
    _lastPos = position;
    // The first step only stores a position; a measured velocity exists from the second step on.
    _hasLastPos = true;
    // Kept for CarryOnVelocity, which hands a heavy ball the speed it had before a contact slowed
    // it.
    _stepVelocity = rb->Velocity();

    // The lost flag makes the branch below run once: after it the body flies freely and is no
    // longer steered.
    if (_trajectory != BallTrajectory::Homing || _currentHomingIndex < 0 || _homingTargetLost) return;
    engine::Transform* target = CurrentHomingTarget();
    if (!target) {
        // The target is gone: the ball keeps its last motion until its timer removes it.
        _homingTargetLost = true;
        rb->SetVelocity(_lastVelocity);
        return;
    }
    // The direction is worked out anew each step, so the ball follows a moving target.
    engine::Vec3 direction = (target->Position() - position).Normalized();
    float speed = _homingSpeed;
    // Targets after the first are approached at half speed: a homing speed of 20 becomes 10 from
    // the second target on, and a speedy ball doubles that back to 20.
    if (_currentHomingIndex > 0) speed *= 0.5f;
    if (_isSpeedy) speed *= 2.0f;
    rb->MovePosition(position + direction * speed * engine::Time::FixedDeltaTime());
}

engine::Transform* Ball::CurrentHomingTarget() const {
    // Null covers both an index outside the list and a target that has been destroyed; FixedUpdate
    // treats the two alike.
    if (_currentHomingIndex < 0 || _currentHomingIndex >= static_cast<int>(_homingTargets.size()))
        return nullptr;
    return _homingTargets[static_cast<std::size_t>(_currentHomingIndex)].Get();
}

// ---------------------------------------------------------------- state

void Ball::SetWeight(BallWeight weight) {
    _weight = weight;
    if (engine::Rigidbody* rb = _rb.Get())
        rb->SetMass(weight == BallWeight::Heavy ? HEAVY_MASS : MEDIUM_MASS);
}

bool Ball::IsHeld() const {
    // The frozen constraints are themselves the held state, set by Grabbed and cleared by
    // UnGrabbed, so there is no separate flag to keep in step. A ball without a body never counts
    // as held.
    engine::Rigidbody* rb = _rb.Get();
    return rb && engine::HasConstraint(rb->Constraints(), engine::RigidbodyConstraints::FreezeAll);
}

void Ball::SetGravity(bool useGravity) {
    // The body's gravity and the LocalGravity component are switched together; changing one alone
    // would leave the ball half under gravity.
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetUseGravity(useGravity);
    if (LocalGravity* gravity = _localGravity.Get()) gravity->SetUseGravity(useGravity);
}

void Ball::SetTouchAreaEnabled(bool enabled) {
    if (engine::Collider* area = _touchArea.Get()) area->SetEnabled(enabled);
}

void Ball::StopFireTween() {
    _fireTween.Kill();
}

void Ball::StartSpin() {
    engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    // Normalising makes the spin equally strong whatever axis is drawn; only its direction varies.
    engine::Vec3 axis{engine::Random::Range(0.0f, 2.0f), engine::Random::Range(0.0f, 2.0f),
                      engine::Random::Range(0.0f, 2.0f)};
    rb->AddTorque(axis.Normalized() * SPIN_SPEED, engine::ForceMode::VelocityChange);
}

void Ball::DestroyWithDelay(float delay) {
    // Each new timer is remembered; an earlier one keeps running unless someone cancels it.
    _destroyTimer =
        ComponentExtensions::ExecWithDelay(*this, delay, [this] { engine::Destroy(GetSceneObject()); });
}

void Ball::StartHeavyPeriod(float seconds) {
    SetTrailVisible(true);
    // When the time is up the ball belongs to nobody, so it also stops hurting enemies, not just
    // ploughing through them.
    ComponentExtensions::ExecWithDelay(*this, seconds, [this] {
        SetWeight(BallWeight::Medium);
        _owner = BallOwner::None;
        SetTrailVisible(false);
    });
}

// ---------------------------------------------------------------- holding and launching

void Ball::Grabbed() {
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    // As a trigger the ball does not push against things while a hand carries it.
    if (engine::SphereCollider* collider = _collider.Get()) collider->SetIsTrigger(true);
    GetTransform().SetRotation(engine::Quat::Identity());
    // A ball caught in mid-arc still has its tween running, which would pull it out of the hand.
    StopFireTween();
    // A tweened or homing flight turned gravity off. It is restored here, while the body is
    // frozen, so the next throw falls normally.
    SetGravity(true);
}

void Ball::UnGrabbed() {
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetConstraints(engine::RigidbodyConstraints::None);
    if (engine::SphereCollider* collider = _collider.Get()) collider->SetIsTrigger(false);
    // The world position is kept, so the ball leaves from where the hand held it.
    GetTransform().SetParent(nullptr, true);
}

void Ball::Fire(const engine::Vec3& targetPos, float power) {
    // The first call clears the held state, so a second Fire on the same ball does nothing.
    if (!IsHeld()) return;
    UnGrabbed();
    StopHoming();
    // The offset below is not normalised, so distance adds speed: a target 5 units away with power
    // 2 gives 10 units per second, or 20 for a speedy ball.
    const float p = _isSpeedy ? power * 2.0f : power;
    if (engine::Rigidbody* rb = _rb.Get())
        rb->AddForce((targetPos - GetTransform().Position()) * p, engine::ForceMode::VelocityChange);
    StartSpin();
    if (_weight == BallWeight::Heavy) StartHeavyPeriod(HEAVY_THROW_PERIOD);
    DestroyWithDelay(FLIGHT_LIFETIME);
}

void Ball::FireUsingTween(const engine::Vec3& targetPos, float duration) {
    UnGrabbed();
    StartSpin();
    // The tween sets the position itself, and gravity would build up speed against it.
    SetGravity(false);
    SetTouchAreaEnabled(true);
    const engine::Vec3 from = GetTransform().Position();
    const float d = engine::Vec3::Distance(from, targetPos);
    // The arc passes through a point halfway to the target, raised by 0.05 of the distance: a
    // throw over 10 units has its middle point lifted by 0.5.
    const std::array<engine::Vec3, 2> waypoints{
        (from + targetPos) * 0.5f + engine::Vec3::Up() * (ARC_HEIGHT_PER_UNIT * d), targetPos};
    _fireTween = engine::Tweens::Path(GetTransform(), waypoints, duration, engine::PathType::CatmullRom,
                                      false, ARC_PATH_RESOLUTION)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] {
                         // Flies on in a straight line at its arrival speed; gravity stays off.
                         if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(_lastVelocity);
                         // Past the end of its arc an enemy ball is ownerless, so PlayerHandAd no
                         // longer catches it.
                         if (_owner == BallOwner::Enemy) _owner = BallOwner::None;
                     });
    if (_isFeverBall) InGameEvents::Trigger(GameEventType::EnemyWillThrowFeverBall);
}

void Ball::SetHomingTargets(std::vector<engine::Ref<engine::Transform>> targets, float speed) {
    _homingSpeed = speed;
    UnGrabbed();
    // A removal timer left from an earlier launch would destroy the ball in the middle of this
    // flight; a new one starts below.
    StopRoutine(_destroyTimer);
    StopFireTween();
    SetGravity(false);
    _trajectory = BallTrajectory::Homing;
    _homingTargets = std::move(targets);
    // With no targets the index stays at -1, and FixedUpdate does not steer.
    _currentHomingIndex = _homingTargets.empty() ? -1 : 0;
    _homingTargetLost = false;
    StartSpin();
    if (_weight == BallWeight::Heavy) StartHeavyPeriod(HEAVY_HOMING_PERIOD);
    DestroyWithDelay(FLIGHT_LIFETIME);
}

void Ball::SetNextHomingTarget() {
    if (_currentHomingIndex < 0) return;
    const int count = static_cast<int>(_homingTargets.size());
    // Dead or vanished targets are stepped over: from index 0 of three, with the second already
    // dead, the ball goes on to index 2.
    while (_currentHomingIndex + 1 < count) {
        ++_currentHomingIndex;
        _homingTargetLost = false;
        if (TargetAlive(_homingTargets[static_cast<std::size_t>(_currentHomingIndex)])) return;
    }
    StopHoming();
    // With no target left, a heavy ball flies on at its last measured speed and keeps its owner,
    // while a medium one loses its owner and can do no more damage.
    if (_weight == BallWeight::Heavy) {
        if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(_lastVelocity);
    } else {
        _owner = BallOwner::None;
    }
}

void Ball::StopHoming() {
    _homingTargets.clear();
    _currentHomingIndex = -1;
    _homingTargetLost = false;
    SetGravity(true);
    _trajectory = BallTrajectory::Normal;
}

void Ball::Reflect(const engine::Vec3& direction) {
    // This test has to come first, because the lines below reset the owner, the tween and the
    // trajectory it reads. Only an enemy ball still in its arc or a homing ball is announced as
    // reflected.
    if ((_owner == BallOwner::Enemy && _fireTween.IsActive()) || _trajectory == BallTrajectory::Homing)
        InGameEvents::Trigger(GameEventType::BallReflected);
    _owner = BallOwner::None;
    StopFireTween();
    StopHoming();
    SetGravity(true);
    if (engine::Rigidbody* rb = _rb.Get()) {
        // Clearing the old velocity makes the outgoing speed depend on the direction and
        // REFLECT_SPEED alone, not on how fast the ball came in.
        rb->SetVelocity(engine::Vec3::Zero());
        rb->AddForce(direction * REFLECT_SPEED, engine::ForceMode::VelocityChange);
    }
    SetTouchAreaEnabled(false);
}

engine::Vec3 Ball::CarryOnVelocity() const {
    // A sweep that stopped the ball at what it hit shortens the last measured step, so the body's
    // own velocity is the truer one whenever physics moves the ball.
    return _stepVelocity == engine::Vec3::Zero() ? _lastVelocity : _stepVelocity;
}

engine::Vec3 Ball::GetVelocity() const {
    engine::Rigidbody* rb = _rb.Get();
    engine::Vec3 v = rb ? rb->Velocity() : engine::Vec3::Zero();
    // While a tween or homing moves the ball the body may report zero, so the measured speed
    // stands in.
    return v == engine::Vec3::Zero() ? _lastVelocity : v;
}

// ---------------------------------------------------------------- looks

void Ball::SetTrailVisible(bool isVisible) {
    engine::ParticleEffect* trail = _trailEffect.Get();
    if (!trail) return;
    if (isVisible) {
        trail->GetTransform().SetForward(engine::Vec3::Up());
        trail->Play();
    } else {
        trail->Stop();
    }
}

void Ball::SetSpeedy() {
    _isSpeedy = true;
    if (engine::ParticleEffect* aura = _windyAuraEffect.Get()) aura->Play();
}

void Ball::SetPowerful() {
    if (engine::ParticleEffect* aura = _lightningAuraEffect.Get()) aura->Play();
    SetWeight(BallWeight::Heavy);
}

void Ball::SetBombState() {
    _isBomb = true;
    if (engine::Transform* models = _ballModels.Get()) models->GetSceneObject().SetActive(false);
    if (engine::Transform* bomb = _bombModel.Get()) bomb->GetSceneObject().SetActive(true);
    ResolveCollider();
}

void Ball::SetBonusStageSkin() {
    if (engine::Transform* models = _ballModels.Get()) models->GetSceneObject().SetActive(false);
    if (engine::Transform* bonus = _bonusStageModel.Get()) bonus->GetSceneObject().SetActive(true);
    if (ResourceEffect* effect = _resourceEffect.Get()) effect->GetSceneObject().SetActive(false);
    ResolveCollider();
}

void Ball::SetScaleWithAnim(const engine::Vec3& newScale) {
    engine::Transform& t = GetTransform();
    // A growth or move already running on this transform would compete with the two tweens started
    // below.
    engine::Tweens::Kill(t);
    engine::Tweens::ScaleLocal(t, newScale, GROW_SECONDS).SetEase(engine::Ease::InCubic);
    engine::Vec3 to = t.Position() + t.Forward() * GROW_FORWARD_OFFSET;
    // MoveLocal works in the parent's space, so the world point 0.2 units ahead is converted
    // first; without a parent the two spaces are the same.
    if (engine::Transform* parent = t.Parent()) to = parent->InverseTransformPoint(to);
    engine::Tweens::MoveLocal(t, to, GROW_SECONDS).SetEase(engine::Ease::InCubic);
    if (ResourceEffect* effect = _resourceEffect.Get()) effect->Play();
}

void Ball::LoadSkin() {
    engine::Transform* models = _ballModels.Get();
    if (!models) return;
    int skin = Data::GetCurrentBallSkin();
    // A skin number outside the list would leave every model hidden, so it falls back to the
    // first.
    if (skin < 0 || skin >= models->ChildCount()) {
        engine::Log::Error("Ball: the stored ball skin " + std::to_string(skin) + " is not one of the " +
                           std::to_string(models->ChildCount()) + " ball models; showing skin 0");
        skin = 0;
    }
    for (int i = 0; i < models->ChildCount(); ++i)
        models->GetChild(i)->GetSceneObject().SetActive(i == skin);
    ResolveCollider();
}

// ---------------------------------------------------------------- contacts

void Ball::Spawn(const std::shared_ptr<const engine::Template>& effect, const engine::Vec3& position) {
    if (effect) engine::Instantiate(*effect, position, engine::Quat::Identity());
}

engine::Vec3 Ball::BounceDirection(const engine::Collision& collision) const {
    // With no contact point the normal is taken as straight against the motion, which sends the
    // ball back the way it came.
    engine::Vec3 normal =
        collision.contacts.empty() ? -_lastVelocity.Normalized() : collision.contacts[0].normal;
    // The measured direction is used because the collision may already have changed the body's
    // velocity. On a floor with normal (0, 1, 0), a ball arriving along (0.6, -0.8, 0) leaves
    // along (0.6, 0.8, 0).
    return engine::Vec3::Reflect(_lastVelocity.Normalized(), normal);
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object.Get();
    if (!other) return;
    // The enemy and interactive-object handlers set off a bomb themselves, so those cases leave
    // this false and the explosion does not run twice.
    bool bombRule = false;
    switch (other->Layer()) {
        case LayerNo::GROUND:
            bombRule = true;
            break;
        case LayerNo::ENEMY:
            OnHitEnemy(collision);
            break;
        case LayerNo::BALL:
            OnHitBall(collision);
            bombRule = true;
            break;
        case LayerNo::BARRICADE:
            OnHitBarricade(collision);
            bombRule = true;
            break;
        case LayerNo::INTERACTIVE_OBJECT:
            OnHitInteractiveObject(collision);
            break;
        default:
            break;
    }
    // An enemy's bomb never goes off by touching things; a player's does.
    if (bombRule && _isBomb && _owner == BallOwner::Player) Explode();
}

void Ball::OnHitEnemy(const engine::Collision& collision) {
    if (_owner != BallOwner::Player) return;
    // A bomb deals no direct hit here; Explode switches on its damage area instead.
    if (_isBomb) {
        Explode();
        return;
    }
    engine::SceneObject& other = *collision.object;
    if (_trajectory == BallTrajectory::Homing) {
        // Only the targets it was sent at take damage; others it flies past.
        LockOnTarget* target = other.GetComponentInChildren<LockOnTarget>(true);
        if (!target) return;
        engine::Ref<engine::Transform> targetTransform(&target->GetTransform());
        if (std::find(_homingTargets.begin(), _homingTargets.end(), targetTransform) == _homingTargets.end())
            return;
    } else if (_weight == BallWeight::Heavy) {
        // Restoring the speed from before the contact lets a heavy ball go on through the enemy
        // instead of bouncing.
        if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(CarryOnVelocity());
    } else {
        // Without an owner the rebounding ball cannot damage a second enemy.
        _owner = BallOwner::None;
        Reflect(BounceDirection(collision));
    }
    if (!collision.contacts.empty()) Spawn(_hitEffect, collision.contacts[0].point);
    if (EnemyCore* enemy = other.GetComponentInParent<EnemyCore>(true)) enemy->ApplyDamage(GetTransform(), 1);
    engine::SoundEffects::Play(HIT_SOUND);
}

void Ball::OnHitInteractiveObject(const engine::Collision& collision) {
    if (_owner != BallOwner::Player) return;
    if (IInteractiveObject* object = collision.object->GetComponentInParent<IInteractiveObject>(true))
        object->OnHitBall();
    // The object's reaction may have destroyed this ball, so its state is used again only after
    // this check.
    if (!IsAlive()) return;
    if (_isBomb) {
        Explode();
        return;
    }
    // A homing ball keeps its owner and its targets, and the next FixedUpdate steers it on.
    if (_trajectory == BallTrajectory::Homing) return;
    if (_weight == BallWeight::Heavy) {
        if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(CarryOnVelocity());
    } else {
        _owner = BallOwner::None;
    }
}

void Ball::OnHitBall(const engine::Collision& collision) {
    if (_weight == BallWeight::Heavy) {
        // A heavy homing ball needs no push, because FixedUpdate sets its path again on the next
        // step.
        if (_trajectory == BallTrajectory::Normal)
            if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(CarryOnVelocity());
        return;
    }
    // A medium ball bounces off; an enemy's ball in mid-arc keeps its owner until Reflect, so the
    // knock-away counts as a reflection.
    Reflect(BounceDirection(collision));
}

void Ball::OnHitBarricade(const engine::Collision& collision) {
    engine::SceneObject& other = *collision.object;
    if (other.CompareTag(TagName::GLASS_WALL) && _owner == BallOwner::Player)
        if (GlassWall* wall = other.GetComponentInParent<GlassWall>(true)) wall->OnHitBall();
    // A barricade ends the homing of a medium ball, which drops under gravity; a heavy one keeps
    // following its targets.
    if (_weight != BallWeight::Heavy && _trajectory == BallTrajectory::Homing) StopHoming();
}

void Ball::Explode() {
    StopFireTween();
    // With its own collider off and the body kinematic, the spent ball causes no more contacts and
    // stays where it blew up.
    if (engine::SphereCollider* collider = _collider.Get()) collider->SetEnabled(false);
    if (engine::Transform* bomb = _bombModel.Get()) bomb->GetSceneObject().SetActive(false);
    if (engine::Rigidbody* rb = _rb.Get()) rb->SetIsKinematic(true);
    Spawn(_explosionEffect, GetTransform().Position());
    // Off since Awake, the damage area becomes active only now.
    if (BombDamageArea* area = _bombDamageArea.Get()) area->SetColliderEnabled(true);
    if (ResourceEffect* effect = _resourceEffect.Get()) effect->GetSceneObject().SetActive(false);
    for (auto* effect : {_lightningAuraEffect.Get(), _windyAuraEffect.Get(), _trailEffect.Get()})
        if (effect) effect->Stop();
    // The object stays for EXPLOSION_LIFETIME so that the damage area has time to work before
    // everything is removed.
    DestroyWithDelay(EXPLOSION_LIFETIME);
}

// ---------------------------------------------------------------- registration

void Ball::RegisterType(engine::TypeRegistry& registry) {
    // The Owner field registered below has this enum type, so its value names are registered along
    // with the component.
    registry.AddEnum<BallOwner>(
        "BallOwner", {{"None", BallOwner::None}, {"Player", BallOwner::Player}, {"Enemy", BallOwner::Enemy}});
    registry.AddComponent<Ball>("Ball")
        .Field("_ballModels", &Ball::_ballModels)
        .Required()
        .Field("_bonusStageModel", &Ball::_bonusStageModel)
        .Field("_feverBallModel", &Ball::_feverBallModel)
        .Field("_bombModel", &Ball::_bombModel)
        .Field("_trailEffect", &Ball::_trailEffect)
        .Field("_windyAuraEffect", &Ball::_windyAuraEffect)
        .Field("_lightningAuraEffect", &Ball::_lightningAuraEffect)
        .Field("_touchArea", &Ball::_touchArea)
        .Required()
        .Field("_bombDamageArea", &Ball::_bombDamageArea)
        .Field("_resourceEffect", &Ball::_resourceEffect)
        .Field("_hitEffect", &Ball::_hitEffect)
        .Field("_explosionEffect", &Ball::_explosionEffect)
        .Field("IsFeverBall", &Ball::_isFeverBall)
        .Field("IsBomb", &Ball::_isBomb)
        .Field("Owner", &Ball::_owner);
}

CATCHBACK_REGISTER_TYPE(Ball);

}  // namespace game
