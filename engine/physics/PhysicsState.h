#pragma once

// What the physics world keeps per body and per collider, and the small helpers its parts share.
// Private to engine/physics: it is the only place besides the .cpp files that sees Bullet.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"

namespace engine {

class Collider;
class Rigidbody;

// Which kind of record a Bullet object's user pointer points at.
constexpr int BODY_TAG = 1;
constexpr int COLLIDER_TAG = 2;
// Poses closer than this count as unchanged (no push, no write-back).
constexpr float POSE_EPSILON = 1e-6f;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Changes whenever the transform or any ancestor changes locally or is re-parented (every such
// change bumps a version, and the transforms themselves are part of the hash).
inline std::uint64_t ChainStamp(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->Parent()) {
        h ^= p->Version() + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        h *= 1099511628211ull;
    }
    return h;
}

inline btTransform WorldPose(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > POSE_EPSILON * POSE_EPSILON) return false;
    btScalar d = std::abs(a.getRotation().dot(b.getRotation()));
    return d > 1.0f - 1e-7f;
}

inline Vec3 AbsScale(const Transform& t) {
    Vec3 s = t.LossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

inline btVector3 ClampAngular(const btVector3& w, float max) {
    btScalar len2 = w.length2();
    if (max >= 0.0f && len2 > max * max) return w * (max / std::sqrt(len2));
    return w;
}

// Two collider ids, lower first: the name of a pair.
struct PairKey {
    std::uint64_t lo, hi;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool operator==(const PairKey& o) const = default;
};

inline PairKey MakeKey(std::uint64_t a, std::uint64_t b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

struct ColliderState;
struct JointState;

struct BodyState {
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    // The compound of several solid colliders, or an empty shape; null when the body is its one
    // solid collider's own shape.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<ColliderState*> solids;   // compound child order, by collider id
    std::vector<ColliderState*> members;  // every collider that belongs to this body
    std::vector<JointState*> joints;      // every joint that ties this body to another
    std::uint64_t stamp = 0;
    btTransform synced = btTransform::getIdentity();     // simulated pose (at the centre of mass)
    btTransform com = btTransform::getIdentity();        // the body's frame in the object's frame
    btTransform stepStart = btTransform::getIdentity();  // simulated pose when the step began
    // Moving farther than this in a step gets the body swept (0: never, as kinematic bodies).
    btScalar sweepThreshold = 0;
    btScalar sweepFraction = 1;  // of this step's motion, up to the first hit of a sweep
    bool sweeping = false;
    btVector3 preStepVelocity{0, 0, 0};
    btVector3 savedVelocity{0, 0, 0};
    bool moving = false;
};

struct ColliderState {
    Collider* col = nullptr;
    std::uint64_t id = 0;
    BodyState* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // triggers and static solids stand alone
    bool placed = false;
    bool dirty = true;
    bool trigger = false;
    bool awake = false;  // a static collider awake for the next step (placed or moved)
    int layer = 0;
    Vec3 scale{1, 1, 1};
    std::uint64_t stamp = 0;
    btTransform local = btTransform::getIdentity();  // pose relative to the owner body
};

// The collider a Bullet object (and, for a body, its child shape) stands for, or nullptr.
inline ColliderState* ColliderOfObject(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == COLLIDER_TAG) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != BODY_TAG) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size()))
        return b->solids.size() == 1 ? b->solids[0] : nullptr;
    return b->solids[static_cast<std::size_t>(childIndex)];
}

}  // namespace engine
