#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// A pair counts as having begun to touch once a point is this close; it counts as separated
// only when the simulation drops every point of the pair (at its breaking threshold), so a
// resting contact that jitters around zero does not report again and again.
constexpr float kTouchDistance = 0.001f;
constexpr float kPoseEpsilon = 1e-6f;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Changes whenever the transform or any ancestor changes locally or is re-parented (every such
// change bumps a version, and the transforms themselves are part of the hash).
std::uint64_t ChainStamp(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->Parent()) {
        h ^= p->Version() + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        h *= 1099511628211ull;
    }
    return h;
}

btTransform WorldPose(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseEpsilon * kPoseEpsilon) return false;
    btScalar d = std::abs(a.getRotation().dot(b.getRotation()));
    return d > 1.0f - 1e-7f;
}

Vec3 AbsScale(const Transform& t) {
    Vec3 s = t.LossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

struct PairKey {
    std::uint64_t lo, hi;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool operator==(const PairKey& o) const = default;
};

PairKey MakeKey(std::uint64_t a, std::uint64_t b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

struct ColliderState;

struct BodyState {
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // compound of the solid colliders, or empty
    std::vector<ColliderState*> solids;       // compound child order, by collider id
    std::vector<ColliderState*> members;      // every collider that belongs to this body
    std::uint64_t stamp = 0;
    btTransform synced = btTransform::getIdentity();  // simulated pose (at the centre of mass)
    btTransform com = btTransform::getIdentity();     // centre of mass in the object's frame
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
    int layer = 0;
    Vec3 scale{1, 1, 1};
    std::uint64_t stamp = 0;
    btTransform local = btTransform::getIdentity();  // pose relative to the owner body
};

namespace {
ColliderState* ColliderOfObject(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderTag) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyTag) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size()))
        return b->solids.size() == 1 ? b->solids[0] : nullptr;
    return b->solids[static_cast<std::size_t>(childIndex)];
}
}  // namespace

namespace {
// Contact materials: each side's collider decides, and the two are averaged.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    auto* ca = static_cast<ColliderState*>(a->getCollisionShape()->getUserPointer());
    auto* cb = static_cast<ColliderState*>(b->getCollisionShape()->getUserPointer());
    if (!ca || !cb) return false;
    cp.m_combinedFriction = 0.5f * (ca->col->Friction() + cb->col->Friction());
    cp.m_combinedRestitution = 0.5f * (ca->col->Bounciness() + cb->col->Bounciness());
    return true;
}
}  // namespace

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    struct FilteringCreateFunc : btCollisionAlgorithmCreateFunc {
        Impl* impl = nullptr;
        btCollisionAlgorithmCreateFunc* inner = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            auto* ca = static_cast<ColliderState*>(a->getCollisionShape()->getUserPointer());
            auto* cb = static_cast<ColliderState*>(b->getCollisionShape()->getUserPointer());
            if (ca && cb && !impl->PairAllowed(*ca, *cb)) {
                void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btEmptyAlgorithm));
                return new (mem) btEmptyAlgorithm(ci);
            }
            return inner->CreateCollisionAlgorithm(ci, a, b);
        }
    };

    struct Record {
        PairKey key;
        ColliderState* lo;
        ColliderState* hi;
        Vec3 point;
        Vec3 normalTowardsLo;
        float separation;
        std::uint32_t seq;
    };

    struct Event {
        bool trigger = false;
        Ref<Collider> self;
        Ref<Collider> other;
        Collision collision;
    };

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<FilteringCreateFunc>> createFuncs;

    std::vector<std::unique_ptr<BodyState>> bodies;         // by id
    std::vector<std::unique_ptr<ColliderState>> colliders;  // by id
    std::vector<ColliderState*> dirty;
    std::vector<PairKey> ignored;   // sorted
    std::vector<PairKey> touching;  // sorted

    std::vector<Record> records;
    std::vector<PairKey> nextTouching;
    std::vector<Event> events;
    std::size_t eventCount = 0;
    std::vector<Ref<Component>> recipients;
    std::vector<Component*> scratchComponents;

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        const int types[] = {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};
        for (int a : types)
            for (int b : types) {
                auto f = std::make_unique<FilteringCreateFunc>();
                f->impl = this;
                f->inner = config.getCollisionAlgorithmCreateFunc(a, b);
                dispatcher.registerCollisionCreateFunc(a, b, f.get());
                createFuncs.push_back(std::move(f));
            }
        world.setGravity(ToBt(owner._gravity));
        gContactAddedCallback = CombineMaterials;
    }

    ~Impl() override {
        for (auto& c : colliders)
            if (c->object && c->placed) world.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->body) world.removeRigidBody(b->body.get());
    }

    // ---------------------------------------------------------------- filtering

    static bool IsDynamic(const BodyState* b) { return b && !b->rb->IsKinematic(); }

    bool Ignored(const ColliderState& a, const ColliderState& b) const {
        return std::binary_search(ignored.begin(), ignored.end(), MakeKey(a.id, b.id));
    }

    bool PairAllowed(const ColliderState& a, const ColliderState& b) const {
        if (&a == &b) return false;
        if (a.owner && a.owner == b.owner) return false;
        if (a.trigger || b.trigger) {
            if (!a.owner && !b.owner) return false;
        } else if (!IsDynamic(a.owner) && !IsDynamic(b.owner)) {
            return false;
        }
        if (!self.GetLayerCollision(a.layer, b.layer)) return false;
        return !Ignored(a, b);
    }

    bool ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const {
        ColliderState* const* la;
        ColliderState* const* lb;
        std::size_t na, nb;
        ColliderState* sa;
        ColliderState* sb;
        Members(a, la, na, sa);
        Members(b, lb, nb, sb);
        for (std::size_t i = 0; i < na; ++i)
            for (std::size_t j = 0; j < nb; ++j)
                if (PairAllowed(*la[i], *lb[j])) return true;
        return false;
    }

    static void Members(const btCollisionObject* o, ColliderState* const*& list, std::size_t& n,
                        ColliderState*& single) {
        if (o->getUserIndex() == kBodyTag) {
            auto* b = static_cast<BodyState*>(o->getUserPointer());
            list = b->solids.data();
            n = b->solids.size();
        } else {
            single = static_cast<ColliderState*>(o->getUserPointer());
            list = &single;
            n = single ? 1 : 0;
        }
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return ObjectsMayInteract(a, b);
    }

    static ColliderState* ColliderOf(const btCollisionObject* o, int childIndex) {
        return ColliderOfObject(o, childIndex);
    }

    // ---------------------------------------------------------------- lookup

    template <class S>
    static auto FindById(std::vector<std::unique_ptr<S>>& list, std::uint64_t id) {
        return std::lower_bound(list.begin(), list.end(), id,
                                [](const std::unique_ptr<S>& s, std::uint64_t v) { return s->id < v; });
    }

    BodyState* ResolveOwner(const Collider& c) const {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
            Rigidbody* rb = t->GetSceneObject().GetComponent<Rigidbody>();
            if (rb && rb->_state) return rb->_state;
        }
        return nullptr;
    }

    void MarkDirty(ColliderState& c) {
        if (c.dirty) return;
        c.dirty = true;
        dirty.push_back(&c);
    }

    void PurgeTouching(std::uint64_t id) {
        std::erase_if(touching, [id](const PairKey& k) { return k.lo == id || k.hi == id; });
    }

    // ---------------------------------------------------------------- shapes and placement

    std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& s) {
        std::unique_ptr<btCollisionShape> shape;
        switch (c.Kind()) {
            case Collider::ShapeKind::Sphere: {
                float r = std::max(1e-4f, std::abs(c._radius) * std::max({s.x, s.y, s.z}));
                shape = std::make_unique<btSphereShape>(r);
                break;
            }
            case Collider::ShapeKind::Box: {
                Vec3 h{std::abs(c._size.x) * s.x * 0.5f, std::abs(c._size.y) * s.y * 0.5f,
                       std::abs(c._size.z) * s.z * 0.5f};
                shape = std::make_unique<btBoxShape>(
                    btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
                break;
            }
            case Collider::ShapeKind::Capsule: {
                int d = c._direction;
                float across =
                    d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
                float r = std::max(1e-4f, std::abs(c._radius) * across);
                float shaft = std::max(0.0f, std::abs(c._height) * s[d] - 2.0f * r);
                if (d == 0)
                    shape = std::make_unique<btCapsuleShapeX>(r, shaft);
                else if (d == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(r, shaft);
                else
                    shape = std::make_unique<btCapsuleShape>(r, shaft);
                break;
            }
        }
        return shape;
    }

    static btTransform ColliderWorldPose(const Collider& c) {
        const Transform& t = c.GetTransform();
        return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.Center())));
    }

    // Takes a collider out of wherever it is in the simulation.
    void Unplace(ColliderState& c) {
        if (!c.placed) return;
        c.placed = false;
        if (c.object) {
            world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
        if (c.owner) {
            BodyState* b = c.owner;
            std::erase(b->members, &c);
            bool wasSolid = std::find(b->solids.begin(), b->solids.end(), &c) != b->solids.end();
            if (wasSolid) {
                std::erase(b->solids, &c);
                RebuildBody(*b);
            }
        }
        c.owner = nullptr;
    }

    void Place(ColliderState& c) {
        Collider& col = *c.col;
        c.owner = ResolveOwner(col);
        c.trigger = col.IsTrigger();
        c.layer = col.GetSceneObject().Layer();
        c.scale = AbsScale(col.GetTransform());
        c.stamp = ChainStamp(col.GetTransform());
        c.shape = MakeShape(col, c.scale);
        c.shape->setUserPointer(&c);
        btTransform world = ColliderWorldPose(col);
        if (c.owner) {
            c.owner->members.push_back(&c);
            c.local = WorldPose(c.owner->rb->GetTransform()).inverse() * world;
        }
        c.placed = true;
        if (c.owner && !c.trigger) {
            auto& s = c.owner->solids;
            s.insert(std::lower_bound(s.begin(), s.end(), &c,
                                      [](ColliderState* a, ColliderState* b) { return a->id < b->id; }),
                     &c);
            RebuildBody(*c.owner);
            return;
        }
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(world);
        c.object->setInterpolationWorldTransform(world);
        int flags = (c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kColliderTag);
        this->world.addCollisionObject(c.object.get());
    }

    void RebuildBody(BodyState& b) {
        Rigidbody& rb = *b.rb;
        btVector3 lin = b.body ? b.body->getLinearVelocity() : ToBt(rb._velocity);
        btVector3 ang = b.body ? b.body->getAngularVelocity() : ToBt(rb._angularVelocity);
        if (b.body) world.removeRigidBody(b.body.get());

        btTransform objectPose = WorldPose(rb.GetTransform());
        b.com = btTransform(btQuaternion::getIdentity(), CentreOfMass(b));
        btTransform pose = objectPose * b.com;
        std::unique_ptr<btCollisionShape> shape;
        btCollisionShape* single = nullptr;
        if (b.solids.empty()) {
            shape = std::make_unique<btEmptyShape>();
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
            btTransform toCom = b.com.inverse();
            for (ColliderState* c : b.solids)
                compound->addChildShape(toCom * c->local, c->shape.get());
            if (b.solids.size() == 1) single = b.solids[0]->shape.get();
            shape = std::move(compound);
        }

        bool kinematic = rb._kinematic;
        float mass = kinematic ? 0.0f : std::max(rb._mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (single)
                single->calculateLocalInertia(mass, inertia);
            else if (!b.solids.empty())
                shape->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        }
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = pose;
            info.m_angularDamping = 0.05f;
            info.m_friction = 0.6f;
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b);
            b.body->setUserIndex(kBodyTag);
        } else {
            b.body->setCollisionShape(shape.get());
            b.body->setMassProps(mass, inertia);
            b.body->updateInertiaTensor();
        }
        b.shape = std::move(shape);  // the old shape goes only after the body lets go of it
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        int flags = b.body->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        b.body->setFlags(rb._useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        b.body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
            return btVector3(HasConstraint(rb._constraints, x) ? 0.0f : 1.0f,
                             HasConstraint(rb._constraints, y) ? 0.0f : 1.0f,
                             HasConstraint(rb._constraints, z) ? 0.0f : 1.0f);
        };
        b.body->setLinearFactor(factor(RigidbodyConstraints::FreezePositionX,
                                       RigidbodyConstraints::FreezePositionY,
                                       RigidbodyConstraints::FreezePositionZ));
        b.body->setAngularFactor(factor(RigidbodyConstraints::FreezeRotationX,
                                        RigidbodyConstraints::FreezeRotationY,
                                        RigidbodyConstraints::FreezeRotationZ));
        if (!kinematic && !b.solids.empty()) {
            // Fast balls must not pass through thin walls between two steps.
            btVector3 mn, mx;
            b.shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * 0.5f;
            float smallest = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
            b.body->setCcdMotionThreshold(smallest);
            b.body->setCcdSweptSphereRadius(smallest * 0.8f);
        } else {
            b.body->setCcdMotionThreshold(0.0f);
        }
        world.addRigidBody(b.body.get());
        b.body->setGravity(rb._useGravity ? world.getGravity() : btVector3(0, 0, 0));
        if (kinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.body->setLinearVelocity(lin * b.body->getLinearFactor());
            b.body->setAngularVelocity(
                ClampAngular(ang * b.body->getAngularFactor(), rb._maxAngularVelocity));
        }
        b.synced = pose;
        b.stamp = ChainStamp(rb.GetTransform());
        for (ColliderState* c : b.members)
            if (c->object) {
                c->object->setWorldTransform(objectPose * c->local);
                world.updateSingleAabb(c->object.get());
            }
    }

    // Solid colliders weighted by volume, as if the body had one uniform density.
    static btVector3 CentreOfMass(const BodyState& b) {
        btVector3 sum(0, 0, 0);
        btScalar total = 0;
        for (const ColliderState* c : b.solids) {
            btScalar v = 1e-6f;
            const btCollisionShape* shape = c->shape.get();
            switch (shape->getShapeType()) {
                case SPHERE_SHAPE_PROXYTYPE: {
                    btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
                    v += 4.18879f * r * r * r;
                    break;
                }
                case BOX_SHAPE_PROXYTYPE: {
                    btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                    v += 8.0f * h.x() * h.y() * h.z();
                    break;
                }
                case CAPSULE_SHAPE_PROXYTYPE: {
                    auto* cap = static_cast<const btCapsuleShape*>(shape);
                    btScalar r = cap->getRadius();
                    v += 3.14159265f * r * r * (2.0f * cap->getHalfHeight()) + 4.18879f * r * r * r;
                    break;
                }
                default:
                    break;
            }
            sum += c->local.getOrigin() * v;
            total += v;
        }
        return total > 0 ? sum / total : btVector3(0, 0, 0);
    }

    static btVector3 ClampAngular(const btVector3& w, float max) {
        btScalar len2 = w.length2();
        if (max >= 0.0f && len2 > max * max) return w * (max / std::sqrt(len2));
        return w;
    }

    // ---------------------------------------------------------------- sync

    void Flush() {
        if (dirty.empty()) return;
        // Placing can mark more colliders; loop until settled, in id order for determinism.
        for (int pass = 0; pass < 8 && !dirty.empty(); ++pass) {
            auto batch = std::move(dirty);
            dirty.clear();
            std::sort(batch.begin(), batch.end(),
                      [](ColliderState* a, ColliderState* b) { return a->id < b->id; });
            for (ColliderState* c : batch) {
                c->dirty = false;
                Unplace(*c);
                Place(*c);
            }
        }
    }

    void PushTransforms() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            const Transform& t = b.rb->GetTransform();
            std::uint64_t s = ChainStamp(t);
            if (s == b.stamp) continue;
            b.stamp = s;
            btTransform pose = WorldPose(t) * b.com;
            if (SamePose(pose, b.synced)) continue;
            b.body->setWorldTransform(pose);
            if (!b.rb->_kinematic) b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            world.updateSingleAabb(b.body.get());
            b.synced = pose;
        }
        for (auto& cp : colliders) {
            ColliderState& c = *cp;
            if (!c.placed || c.dirty) continue;
            const Transform& t = c.col->GetTransform();
            std::uint64_t s = ChainStamp(t);
            if (s == c.stamp) continue;
            c.stamp = s;
            Vec3 scale = AbsScale(t);
            bool scaleChanged = std::abs(scale.x - c.scale.x) > kPoseEpsilon ||
                                std::abs(scale.y - c.scale.y) > kPoseEpsilon ||
                                std::abs(scale.z - c.scale.z) > kPoseEpsilon;
            if (scaleChanged || c.col->GetSceneObject().Layer() != c.layer ||
                ResolveOwner(*c.col) != c.owner) {
                MarkDirty(c);
                continue;
            }
            btTransform world = ColliderWorldPose(*c.col);
            if (c.owner) {
                btTransform objectPose = c.owner->synced * c.owner->com.inverse();
                btTransform local = objectPose.inverse() * world;
                if (SamePose(local, c.local)) continue;
                c.local = local;
                if (c.object) {
                    c.object->setWorldTransform(objectPose * local);
                    this->world.updateSingleAabb(c.object.get());
                } else {
                    auto& s2 = c.owner->solids;
                    int index = static_cast<int>(std::find(s2.begin(), s2.end(), &c) - s2.begin());
                    static_cast<btCompoundShape*>(c.owner->shape.get())
                        ->updateChildTransform(index, c.owner->com.inverse() * local, true);
                    this->world.updateSingleAabb(c.owner->body.get());
                }
            } else {
                c.object->setWorldTransform(world);
                this->world.updateSingleAabb(c.object.get());
            }
        }
        Flush();
    }

    void PreStep(float dt) {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            btRigidBody& body = *b.body;
            b.moving = false;
            if (rb._kinematic) {
                if (rb._hasMove) {
                    // The body travels there during the step, so it pushes what lies on the way.
                    btTransform target(body.getWorldTransform().getRotation(), ToBt(rb._moveTarget));
                    body.setWorldTransform(target * b.com);
                    b.moving = true;
                }
            } else {
                bool pushed = rb._pendingAcceleration != Vec3{} || rb._pendingForce != Vec3{} ||
                              rb._pendingAngularAcceleration != Vec3{} || rb._pendingTorque != Vec3{};
                if (pushed) {
                    btVector3 dv =
                        (ToBt(rb._pendingAcceleration) + ToBt(rb._pendingForce) * body.getInvMass()) * dt;
                    body.setLinearVelocity(body.getLinearVelocity() + dv * body.getLinearFactor());
                    btVector3 dw = (ToBt(rb._pendingAngularAcceleration) +
                                    body.getInvInertiaTensorWorld() * ToBt(rb._pendingTorque)) *
                                   dt;
                    body.setAngularVelocity(ClampAngular(
                        body.getAngularVelocity() + dw * body.getAngularFactor(), rb._maxAngularVelocity));
                    body.activate(true);
                }
                b.preStepVelocity = body.getLinearVelocity();
                if (rb._hasMove) {
                    b.savedVelocity = body.getLinearVelocity();
                    btTransform target(body.getWorldTransform().getRotation(), ToBt(rb._moveTarget));
                    btVector3 v = ((target * b.com).getOrigin() - body.getWorldTransform().getOrigin()) / dt;
                    body.setLinearVelocity(v * body.getLinearFactor());
                    body.setGravity(btVector3(0, 0, 0));
                    body.activate(true);
                    b.moving = true;
                }
            }
            rb._hasMove = false;
            rb._pendingAcceleration = rb._pendingForce = rb._pendingAngularAcceleration = rb._pendingTorque =
                Vec3{};
        }
    }

    void PostStep() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            btRigidBody& body = *b.body;
            if (!rb._kinematic) {
                if (b.moving) {
                    body.setLinearVelocity(b.savedVelocity);
                    body.setGravity(rb._useGravity ? world.getGravity() : btVector3(0, 0, 0));
                }
                btVector3 w = body.getAngularVelocity();
                btVector3 clamped = ClampAngular(w, rb._maxAngularVelocity);
                if (clamped != w) body.setAngularVelocity(clamped);
            }
            const btTransform& now = body.getWorldTransform();
            if (SamePose(now, b.synced)) continue;
            Transform& t = rb.GetTransform();
            btTransform objectPose = now * b.com.inverse();
            t.SetPositionAndRotation(FromBt(objectPose.getOrigin()),
                                     FromBt(objectPose.getRotation()).Normalized());
            b.synced = now;
            b.stamp = ChainStamp(t);
            for (ColliderState* c : b.members) {
                c->stamp = ChainStamp(c->col->GetTransform());
                if (c->object) {
                    c->object->setWorldTransform(objectPose * c->local);
                    world.updateSingleAabb(c->object.get());
                }
            }
        }
    }

    // ---------------------------------------------------------------- contacts

    Vec3 VelocityOf(const ColliderState& c) const {
        if (!c.owner) return {};
        return FromBt(c.owner->rb->_kinematic ? c.owner->body->getLinearVelocity()
                                              : c.owner->preStepVelocity);
    }

    Event& NextEvent() {
        if (eventCount == events.size()) events.emplace_back();
        Event& e = events[eventCount++];
        e.collision.contacts.clear();
        return e;
    }

    void FillSide(Event& e, bool trigger, ColliderState& self, ColliderState& other, const Record* first,
                  const Record* last, bool selfIsLo) {
        e.trigger = trigger;
        e.self = self.col;
        e.other = other.col;
        if (trigger) return;
        e.collision.collider = other.col;
        e.collision.object = &other.col->GetSceneObject();
        e.collision.rigidbody = other.owner ? other.owner->rb : nullptr;
        e.collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
        for (const Record* r = first; r != last; ++r)
            e.collision.contacts.push_back(
                {r->point, selfIsLo ? r->normalTowardsLo : -r->normalTowardsLo, r->separation});
    }

    void CollectEvents() {
        records.clear();
        eventCount = 0;
        std::uint32_t seq = 0;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                ColliderState* a = ColliderOf(o0, p.m_index0);
                ColliderState* b = ColliderOf(o1, p.m_index1);
                if (!a || !b || a == b) continue;
                bool aLo = a->id < b->id;
                Vec3 normal = FromBt(p.m_normalWorldOnB);  // points from b towards a
                Record r{MakeKey(a->id, b->id),
                         aLo ? a : b,
                         aLo ? b : a,
                         FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                         aLo ? normal : -normal,
                         p.getDistance(),
                         seq++};
                records.push_back(r);
            }
        }
        std::sort(records.begin(), records.end(), [](const Record& x, const Record& y) {
            if (!(x.key == y.key)) return x.key < y.key;
            return x.seq < y.seq;
        });
        nextTouching.clear();
        for (std::size_t i = 0; i < records.size();) {
            std::size_t j = i;
            bool touches = false;
            while (j < records.size() && records[j].key == records[i].key) {
                touches = touches || records[j].separation <= kTouchDistance;
                ++j;
            }
            const Record& r = records[i];
            if (PairAllowed(*r.lo, *r.hi)) {
                bool was = std::binary_search(touching.begin(), touching.end(), r.key);
                if (was) {
                    nextTouching.push_back(r.key);
                } else if (touches) {
                    nextTouching.push_back(r.key);
                    bool trigger = r.lo->trigger || r.hi->trigger;
                    FillSide(NextEvent(), trigger, *r.lo, *r.hi, &records[i], &records[0] + j, true);
                    FillSide(NextEvent(), trigger, *r.hi, *r.lo, &records[i], &records[0] + j, false);
                }
            }
            i = j;
        }
        touching.swap(nextTouching);
    }

    void Dispatch(Engine& engine) {
        // Recipients are gathered right before each call, through weak references, so that a
        // callback may destroy or deactivate anything, its own object included.
        for (std::size_t i = 0; i < eventCount; ++i) {
            Event& e = events[i];
            Collider* self = e.self.Get();
            Collider* other = e.other.Get();
            if (!self || !other) continue;
            recipients.clear();
            SceneObject& own = self->GetSceneObject();
            for (auto& c : own.Components())
                recipients.emplace_back(c.get());
            Rigidbody* body = self->_state && self->_state->owner ? self->_state->owner->rb : nullptr;
            if (body && &body->GetSceneObject() != &own)
                for (auto& c : body->GetSceneObject().Components())
                    recipients.emplace_back(c.get());
            for (auto& ref : recipients) {
                Component* c = ref.Get();
                if (!c || !c->GetSceneObject().ActiveInHierarchy() || c->GetSceneObject().IsDestroyPending())
                    continue;
                if (e.trigger) {
                    Collider* o = e.other.Get();
                    if (!o) break;
                    engine.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*o); });
                } else {
                    engine.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(e.collision); });
                }
            }
        }
        for (std::size_t i = 0; i < eventCount; ++i) {
            events[i].self.Reset();
            events[i].other.Reset();
            events[i].collision.collider.Reset();
            events[i].collision.object.Reset();
            events[i].collision.rigidbody.Reset();
        }
        recipients.clear();
        eventCount = 0;
    }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    RegisterPhysicsTypes();  // also keeps the registrations linked into every program with physics
    _layerMatrix.fill(0xffffffffu);
    _impl = std::make_unique<Impl>(*this);
    LoadAuthoredSettings();
}

void PhysicsWorld::LoadAuthoredSettings() {
    AssetDatabase& db = _engine.GetSystem<AssetDatabase>();
    const std::string name(PhysicsSettings::RESOURCE_NAME);
    // The settings asset is optional: without one (tests, tools) every layer collides, and that
    // is not worth a warning.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(db.Root() + "/resources/" + name + ".json", ec)) return;
    auto any = db.LoadResource(name);  // a faulty file is reported by the loader
    if (!any) return;
    if (auto settings = std::dynamic_pointer_cast<const PhysicsSettings>(any))
        ApplySettings(*settings);
    else
        db.Fault(db.Root() + "/resources/" + name + ".json: /type: expected a PhysicsSettings resource");
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    _layerMatrix = settings.LayerMatrix();
    for (auto& c : _impl->colliders)
        if (c->placed) _impl->MarkDirty(*c);
    SetGravity(settings.Gravity());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that are still registered (an engine torn down oddly) must not point at us.
    for (auto& c : _impl->colliders)
        c->col->_state = nullptr, c->col->_world = nullptr;
    for (auto& b : _impl->bodies)
        b->rb->_state = nullptr, b->rb->_world = nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& im = *_impl;
    im.Flush();
    im.PushTransforms();
    im.PreStep(dt);
    im.world.stepSimulation(dt, 0, dt);
    im.PostStep();
    im.CollectEvents();
    im.Dispatch(_engine);
}

void PhysicsWorld::SyncTransforms() {
    _impl->Flush();
    _impl->PushTransforms();
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}
int PhysicsWorld::ColliderCount() const {
    int n = 0;
    for (auto& c : _impl->colliders)
        n += c->placed ? 1 : 0;
    return n;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies)
        if (b->rb->_useGravity) {
            b->body->setGravity(ToBt(gravity));
            b->body->activate(true);
        }
}

// ---------------------------------------------------------------- layers and ignoring

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("SetLayerCollision: layers must be 0..31");
        return;
    }
    std::uint32_t before = _layerMatrix[a];
    if (collide) {
        _layerMatrix[a] |= 1u << b;
        _layerMatrix[b] |= 1u << a;
    } else {
        _layerMatrix[a] &= ~(1u << b);
        _layerMatrix[b] &= ~(1u << a);
    }
    if (before == _layerMatrix[a]) return;
    // Pairs already found by the broadphase keep their filtering result; start them afresh.
    for (auto& c : _impl->colliders)
        if (c->placed && (c->layer == a || c->layer == b)) _impl->MarkDirty(*c);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerMatrix[a] >> b) & 1u;
}

void PhysicsWorld::ResetLayerCollision() {
    _layerMatrix.fill(0xffffffffu);
    for (auto& c : _impl->colliders)
        if (c->placed) _impl->MarkDirty(*c);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    PairKey key = MakeKey(a.InstanceId(), b.InstanceId());
    auto& list = _impl->ignored;
    auto it = std::lower_bound(list.begin(), list.end(), key);
    bool present = it != list.end() && *it == key;
    if (ignore == present) return;
    if (ignore)
        list.insert(it, key);
    else
        list.erase(it);
    if (a._state && a._state->placed) _impl->MarkDirty(*a._state);
    if (b._state && b._state->placed) _impl->MarkDirty(*b._state);
    if (ignore) std::erase(_impl->touching, key);
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return std::binary_search(_impl->ignored.begin(), _impl->ignored.end(),
                              MakeKey(a.InstanceId(), b.InstanceId()));
}

// ---------------------------------------------------------------- raycasts

namespace {
struct NearestRay : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = 0;
    ColliderState* hit = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = ColliderOfObject(r.m_collisionObject, index);
        if (!c || !((mask >> c->layer) & 1u) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    SyncTransforms();
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) return false;
    float length = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    NearestRay cb;
    cb.mask = layerMask;
    _impl->world.rayTest(from, to, cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit->col;
    hit.rigidbody = cb.hit->owner ? cb.hit->owner->rb : nullptr;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = cb.normal.length2() > 1e-12f ? FromBt(cb.normal.normalized()) : -dir;
    return true;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._state) return;
    auto state = std::make_unique<BodyState>();
    state->rb = &rb;
    state->id = rb.InstanceId();
    BodyState* b = state.get();
    auto& list = _impl->bodies;
    list.insert(Impl::FindById(list, b->id), std::move(state));
    rb._state = b;
    rb._world = this;
    _impl->RebuildBody(*b);
    // Colliders below may belong to this body from now on.
    for (Collider* c : rb.GetSceneObject().GetComponentsInChildren<Collider>())
        if (c->_state && c->_state->placed) _impl->MarkDirty(*c->_state);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* b = rb._state;
    if (!b) return;
    rb._velocity = FromBt(b->body->getLinearVelocity());
    rb._angularVelocity = FromBt(b->body->getAngularVelocity());
    auto members = b->members;
    for (ColliderState* c : members) {
        if (c->object) {
            _impl->world.removeCollisionObject(c->object.get());
            c->object.reset();
        }
        c->placed = false;
        c->owner = nullptr;

        _impl->MarkDirty(*c);
    }
    b->members.clear();
    b->solids.clear();
    _impl->world.removeRigidBody(b->body.get());
    auto& list = _impl->bodies;
    auto it = Impl::FindById(list, b->id);
    rb._state = nullptr;
    if (it != list.end() && it->get() == b) list.erase(it);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    if (rb._state) _impl->RebuildBody(*rb._state);
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return FromBt(rb._state->body->getLinearVelocity());
}
Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return FromBt(rb._state->body->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v) {
    btRigidBody& body = *rb._state->body;
    if (rb._kinematic) return;
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    body.activate(true);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w) {
    btRigidBody& body = *rb._state->body;
    if (rb._kinematic) return;
    body.setAngularVelocity(Impl::ClampAngular(ToBt(w) * body.getAngularFactor(), rb._maxAngularVelocity));
    body.activate(true);
}

void PhysicsWorld::ApplyImpulse(Rigidbody& rb, const Vec3& impulse) {
    btRigidBody& body = *rb._state->body;
    body.setLinearVelocity(body.getLinearVelocity() +
                           ToBt(impulse) * body.getInvMass() * body.getLinearFactor());
    body.activate(true);
}

void PhysicsWorld::ApplyTorqueImpulse(Rigidbody& rb, const Vec3& impulse) {
    btRigidBody& body = *rb._state->body;
    btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(impulse) * body.getAngularFactor();
    body.setAngularVelocity(Impl::ClampAngular(body.getAngularVelocity() + dw, rb._maxAngularVelocity));
    body.activate(true);
}

Vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    return FromBt((rb._state->body->getWorldTransform() * rb._state->com.inverse()).getOrigin());
}
Quat PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    return FromBt(rb._state->body->getWorldTransform().getRotation());
}
bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    return rb._state->body->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::WakeBody(Rigidbody& rb) {
    rb._state->body->activate(true);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._state) return;
    auto state = std::make_unique<ColliderState>();
    state->col = &c;
    state->id = c.InstanceId();
    state->dirty = false;
    ColliderState* s = state.get();
    auto& list = _impl->colliders;
    list.insert(Impl::FindById(list, s->id), std::move(state));
    c._state = s;
    c._world = this;
    _impl->MarkDirty(*s);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* s = c._state;
    if (!s) return;
    _impl->Unplace(*s);
    _impl->PurgeTouching(s->id);
    std::erase(_impl->dirty, s);
    auto& list = _impl->colliders;
    auto it = Impl::FindById(list, s->id);
    c._state = nullptr;
    if (it != list.end() && it->get() == s) list.erase(it);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_state) return _state->owner ? _state->owner->rb : nullptr;
    return GetComponentInParent<Rigidbody>();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c._state) _impl->MarkDirty(*c._state);
}

}  // namespace engine
