/*
 * Sends level furniture flying when something strong enough reaches it. Awake gathers the bodies
 * and colliders of the whole prop. A collision with a heavy ball or a trigger contact with a
 * damage area then leads to Bump, which works out one direction and hands it to AddHeavyForce for
 * every gathered body. Only the strength of the push and the spin differ from body to body.
 */
#include "game/objects/MovableProps.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/ball/Ball.h"
#include "game/core/LayerNo.h"
#include "game/core/Logger.h"

namespace game {

namespace {
constexpr float PUSH_MIN = 15.0f;
constexpr float PUSH_MAX = 25.0f;
constexpr float SPIN = 700.0f;
// Props fly up and on along the world's forward axis, away from what bumped them.
const engine::Vec3 BUMP_LIFT{0.0f, 4.0f, 0.0f};
const engine::Vec3 BUMP_FORWARD{0.0f, 0.0f, 4.0f};
}  // namespace

void MovableProps::Awake() {
    _collider = GetComponent<engine::Collider>();
    _rb = GetComponent<engine::Rigidbody>();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true))
        _childRigidbodies.emplace_back(body);
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true))
        _childColliders.emplace_back(collider);
}

void MovableProps::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object.Get();
    if (!other || other->Layer() != LayerNo::BALL) return;
    // The collider that was hit may sit on a child of the ball, so the search climbs to the
    // parents.
    Ball* ball = other->GetComponentInParent<Ball>(true);
    if (!ball || ball->Weight() != BallWeight::Heavy) return;
    // A heavy ball flies on through the prop.
    if (engine::Collider* ballCollider = ball->Collider()) {
        // Contact is switched off for this ball only, against the prop's own collider and each
        // part; other balls still collide with the prop.
        if (engine::Collider* own = _collider.Get()) engine::Physics::IgnoreCollision(*ballCollider, *own);
        for (auto& ref : _childColliders)
            if (engine::Collider* part = ref.Get()) engine::Physics::IgnoreCollision(*ballCollider, *part);
    }
    Bump(ball->GetTransform());
}

void MovableProps::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.GetSceneObject().Layer();
    Logger::Info(engine::AssetDatabase::Current().GetTagsAndLayers().LayerName(layer));
    // The damage area's own position serves as the point the prop flies away from.
    if (layer == LayerNo::GIMMICK_DAMAGE_AREA) Bump(other.GetTransform());
}

void MovableProps::Bump(engine::Transform& bumper) {
    // The lift and forward offsets are added before the bumper's position is taken off. A prop at
    // (0, 0, 0) hit from (0, 1, -2) gets (0, 3, 6), so it flies up and forward. Only the direction
    // counts, as AddHeavyForce normalizes it.
    const engine::Vec3 v = GetTransform().Position() + BUMP_LIFT + BUMP_FORWARD - bumper.Position();
    if (engine::Rigidbody* rb = _rb.Get()) {
        // A kinematic body ignores forces, so it must be released before the push.
        rb->SetIsKinematic(false);
        AddHeavyForce(*rb, v);
    }
    // The prop's own body is among its children's and gets a second push, as every part does.
    for (auto& ref : _childRigidbodies)
        if (engine::Rigidbody* body = ref.Get()) {
            body->SetIsKinematic(false);
            // All parts share the same direction. For the prop's own body the two pushes add up,
            // to between 30 and 50 units/s from rest.
            AddHeavyForce(*body, v);
        }
    engine::Haptics::Play(engine::HapticKind::MediumImpact);
}

void MovableProps::AddHeavyForce(engine::Rigidbody& rb, const engine::Vec3& dir) {
    rb.AddForce(dir.Normalized() * engine::Random::Range(PUSH_MIN, PUSH_MAX),
                engine::ForceMode::VelocityChange);
    engine::Vec3 spin{engine::Random::Range(0.0f, 2.0f), engine::Random::Range(0.0f, 2.0f),
                      engine::Random::Range(0.0f, 2.0f)};
    // The random axis has no negative components, and its length is always brought to SPIN.
    rb.AddTorque(spin.Normalized() * SPIN, engine::ForceMode::VelocityChange);
}

void MovableProps::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<MovableProps>("MovableProps");
}

CATCHBACK_REGISTER_TYPE(MovableProps);

}  // namespace game
