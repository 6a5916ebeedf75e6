/*
 * Takes an enemy from activation through hits to its death. StartAction and ApplyDamage pass
 * events on to the enemy's IEnemyLifecycle component, and health reaching 0 leads through PushFor
 * to Death, which detaches the body, throws it back and awards experience. Components are looked
 * up once in Awake and checked for null at each use, so an enemy may lack some of them.
 */
#include "game/enemy/EnemyCore.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/ball/Ball.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/EnemyThrow.h"
#include "game/enemy/IEnemyLifecycle.h"
#include "game/enemy/RagdollActivator.h"
#include "game/player/LockOnTarget.h"
#include "game/ui/PlayingWindowHandler.h"

namespace game {

namespace {

// How hard a killed body flies: a horizontal factor along the line from the attacker and an
// upward speed, each drawn from its range.
struct PushRange {
    float kMin, kMax, upMin, upMax;
};
constexpr PushRange HEAVY_BALL_PUSH{20.0f, 30.0f, 5.0f, 13.0f};
constexpr PushRange MEDIUM_BALL_PUSH{0.0f, 10.0f, 0.0f, 3.0f};
constexpr PushRange BLAST_PUSH{2.0f, 5.0f, 5.0f, 13.0f};

// Only the x and z of the unit direction are used; the vertical part is replaced by the drawn
// upward speed. From (0,0,0) to (3,4,0) the direction is (0.6, 0.8, 0), so k = 20 and up = 5 give
// (12, 5, 0). A height difference thus shortens the horizontal push.
engine::Vec3 Push(const engine::Vec3& from, const engine::Vec3& to, const PushRange& range) {
    const engine::Vec3 dir = (to - from).Normalized();
    const float k = engine::Random::Range(range.kMin, range.kMax);
    const float up = engine::Random::Range(range.upMin, range.upMax);
    return {dir.x * k, up, dir.z * k};
}

}  // namespace

void EnemyCore::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
    _health = GetComponent<EnemyHealth>();
    _lockDisplay.Attach(*this, _lockOnTarget.Get());
    _enemyThrow = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    _lifecycle = GetComponent<IEnemyLifecycle>();
    if (engine::SceneObject* window = engine::SceneObject::FindWithTag(TagName::PLAYING_WINDOW))
        _playingWindow = window->GetComponent<PlayingWindowHandler>();
}

// Enemies with two or more health points start heavy; ApplyDamage lightens them once one point is
// left. An enemy starting with one keeps its authored mass.
void EnemyCore::Start() {
    if (EnemyHealth* health = _health.Get(); health && health->CurrentHealth() >= 2)
        if (engine::Rigidbody* rb = _rb.Get()) rb->SetMass(HEAVY_MASS);
}

void EnemyCore::Update() {
    // Enemies never spin from what hits them; only the ragdoll tumbles.
    if (engine::Rigidbody* rb = _rb.Get(); rb && rb->AngularVelocity() != engine::Vec3::Zero())
        rb->SetAngularVelocity(engine::Vec3::Zero());
}

// The animator is enabled before the lifecycle callback, which may already request an animation
// state.
void EnemyCore::StartAction() {
    if (EnemyAnimation* animation = _animation.Get()) animation->SetEnable(true);
    if (LockOnTarget* target = _lockOnTarget.Get()) target->SetLockable(true);
    if (IEnemyLifecycle* lifecycle = _lifecycle.Get()) lifecycle->OnStartAction();
}

// OnHitBall runs on every call, before health changes, so it also precedes OnDeath on the killing
// hit. An enemy without EnemyHealth still reacts and may drop its ball, but cannot die here.
void EnemyCore::ApplyDamage(engine::Transform& attacker, int damage) {
    // The callbacks and the ball drop below may affect the attacker, so it is held as a Ref and
    // looked up again at death; if that gives null, the body gets no push.
    engine::Ref<engine::Transform> attackerRef(attacker);
    if (IEnemyLifecycle* lifecycle = _lifecycle.Get()) lifecycle->OnHitBall();
    if (EnemyThrow* thrower = _enemyThrow.Get(); thrower && _dropBallWhenBallHit) thrower->DropBall();
    EnemyHealth* health = _health.Get();
    if (!health) return;
    health->Decrement(damage);
    // With 3 health and hits of 1, the second hit leaves 1 and schedules the lighter mass. A hit
    // that goes from 2 straight to 0 skips this.
    if (health->CurrentHealth() == 1)
        ComponentExtensions::ExecWithDelay(*this, LIGHTEN_DELAY, [this] {
            if (engine::Rigidbody* rb = _rb.Get()) rb->SetMass(LIGHT_MASS);
        });
    engine::Haptics::Play(engine::HapticKind::MediumImpact);
    if (health->CurrentHealth() != 0) return;
    // Comes before Death, so _isDead is not yet set while the killing hit's OnDeath runs.
    if (IEnemyLifecycle* lifecycle = _lifecycle.Get()) lifecycle->OnDeath();
    engine::Transform* from = attackerRef.Get();
    Death(from ? PushFor(*from) : engine::Vec3::Zero());
}

// A Heavy ball gets the strong push and any other ball the medium one. An attacker that is neither
// a ball nor tagged as a blast source gives a zero vector.
engine::Vec3 EnemyCore::PushFor(engine::Transform& attacker) const {
    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 at = attacker.Position();
    engine::Vec3 force{};
    if (Ball* ball = attacker.GetSceneObject().GetComponent<Ball>())
        force = Push(at, own, ball->Weight() == BallWeight::Heavy ? HEAVY_BALL_PUSH : MEDIUM_BALL_PUSH);
    const engine::SceneObject& source = attacker.GetSceneObject();
    // Checked last, so a blast tag overrides a push already chosen for a ball.
    if (source.CompareTag(TagName::OIL_DRUM) || source.CompareTag(TagName::BOMB_DAMAGE_AREA))
        force = Push(at, own, BLAST_PUSH);
    return force;
}

// The guard makes the effects below happen once, so a second call awards no further experience and
// raises no second kill event.
void EnemyCore::Death(const engine::Vec3& force) {
    if (_isDead) return;
    if (EnemyThrow* thrower = _enemyThrow.Get()) thrower->SetIsDead(true);
    _isDead = true;
    engine::Transform& t = GetTransform();
    // Leaving the phase group is how the phase counts the enemy as gone.
    t.SetParent(nullptr, true);
    // Layer and tag change together, so neither a layer nor a tag check still takes the body for a
    // live enemy.
    SceneObjectExtensions::SetLayerRecursively(GetSceneObject(), LayerNo::CORPSE);
    GetSceneObject().SetTag(std::string(TagName::UNTAGGED));
    // The death animation is only the fallback for an enemy without a ragdoll.
    if (RagdollActivator* ragdoll = GetComponentInChildren<RagdollActivator>())
        ragdoll->Apply();
    else if (EnemyAnimation* animation = _animation.Get())
        animation->SetState(EnemyAnimationState::Death);
    OnUnlocked(true);
    // Runs after the ragdoll is applied and reaches the limbs as well as the root. The same vector
    // serves as push and as spin, so a zero force leaves both unchanged.
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        body->AddForce(force, engine::ForceMode::VelocityChange);
        body->AddTorque(force, engine::ForceMode::VelocityChange);
    }
    if (PlayingWindowHandler* window = _playingWindow.Get())
        window->AddXP(KILL_XP, t.Position() + engine::Vec3(0.0f, KILL_XP_HEIGHT, 0.0f));
    // Raised last, when the enemy has already left its phase group and its experience has been
    // added.
    InGameEvents::Trigger(GameEventType::EnemyKilled);
}

void EnemyCore::OnLocked() {
    _lockDisplay.Locked();
}

// Death passes true to drop the lock display at once; other callers choose.
void EnemyCore::OnUnlocked(bool instantly) {
    _lockDisplay.Unlocked(*this, instantly);
}

void EnemyCore::HideAimUI() {
    _lockDisplay.Hide();
}

// Only these three values are registered; the remaining references are filled in by Awake.
void EnemyCore::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<EnemyCore>("EnemyCore")
        .Field("_attackable", &EnemyCore::_attackable)
        .Field("_dropBallWhenBallHit", &EnemyCore::_dropBallWhenBallHit)
        .Field("_lockOnTarget", &EnemyCore::_lockOnTarget)
        .Required();
}

CATCHBACK_REGISTER_TYPE(EnemyCore);

}  // namespace game
