/*
 * Turns colliders into Bullet shapes and assembles them, with the Rigidbody settings, into a body
 * in the world. Rebuild takes the body out of the world, chooses a shape and a centre of mass from
 * the solid colliders, applies mass, flags and constraints, then adds the body again and restores
 * its velocities. The body's frame sits at the centre of mass rather than at the object's origin,
 * and b.com links the two: body pose = object pose * b.com. BodySweeper later relies on the shape
 * layout and the sweep threshold set here.
 */
#include "engine/physics/BodyBuilder.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Dimensions are taken as magnitudes and floored at 1e-4, so a zero or negative size still gives a
// shape with some extent. The scale is used as it comes and must already be absolute.
std::unique_ptr<btCollisionShape> BodyBuilder::MakeShape(const Collider& c, const Vec3& s) {
    std::unique_ptr<btCollisionShape> shape;
    switch (c.Kind()) {
        case Collider::ShapeKind::Sphere: {
            float radius = static_cast<const SphereCollider&>(c).Radius();
            float r = std::max(1e-4f, std::abs(radius) * std::max({s.x, s.y, s.z}));
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::ShapeKind::Box: {
            Vec3 size = static_cast<const BoxCollider&>(c).Size();
            Vec3 h{std::abs(size.x) * s.x * 0.5f, std::abs(size.y) * s.y * 0.5f,
                   std::abs(size.z) * s.z * 0.5f};
            shape = std::make_unique<btBoxShape>(
                btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
            break;
        }
        case Collider::ShapeKind::Capsule: {
            auto& capsule = static_cast<const CapsuleCollider&>(c);
            int d = capsule.Direction();
            float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            float r = std::max(1e-4f, std::abs(capsule.Radius()) * across);
            // Bullet's capsule height leaves out the caps, so both radii come off the total:
            // height 2 and radius 0.5 at scale 1 leave a shaft of 1. A height below two radii
            // gives a shaft of 0, which is a sphere.
            float shaft = std::max(0.0f, std::abs(capsule.Height()) * s[d] - 2.0f * r);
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

void BodyBuilder::Rebuild(BodyState& b, const Vec3& newLinear, const Vec3& newAngular) {
    Rigidbody& rb = *b.rb;
    btVector3 lin = b.body ? b.body->getLinearVelocity() : ToBt(newLinear);
    btVector3 ang = b.body ? b.body->getAngularVelocity() : ToBt(newAngular);
    // The body leaves the world before its flags change, because Bullet chooses the collision
    // group and the list of moving bodies when a body is added.
    if (b.body) _world.removeRigidBody(b.body.get());

    btTransform objectPose = WorldPose(rb.GetTransform());
    // A body of one solid collider (every ball) is that collider's shape, its frame the collider's
    // pose: cheaper to collide and to sweep than a compound of one. Several solid colliders form a
    // compound around their volume-weighted centre.
    std::unique_ptr<btCollisionShape> owned;
    btCollisionShape* shape = nullptr;
    if (b.solids.empty()) {
        b.com = btTransform::getIdentity();
        owned = std::make_unique<btEmptyShape>();
        shape = owned.get();
    } else if (b.solids.size() == 1) {
        b.com = b.solids[0]->local;
        // This shape stays owned by its ColliderState, so b.shape ends up null. BodySweeper reads
        // a null b.shape as a body of one part and casts anything else to a compound.
        shape = b.solids[0]->shape.get();
    } else {
        b.com = btTransform(btQuaternion::getIdentity(), CentreOfMass(b));
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        btTransform toCom = b.com.inverse();
        // Children go in the order of b.solids, since BodySweeper matches child i with solids[i].
        // Their poses are rebased on the centre of mass: with the centre at x = 1, a collider at x
        // = 3 becomes a child at x = 2.
        for (ColliderState* c : b.solids)
            compound->addChildShape(toCom * c->local, c->shape.get());
        owned = std::move(compound);
        shape = owned.get();
    }
    btTransform pose = objectPose * b.com;

    bool kinematic = rb.IsKinematic();
    // Bullet takes a mass of 0 as immovable, so only kinematic bodies get it, and the floor keeps
    // a dynamic body of mass 0 movable.
    float mass = kinematic ? 0.0f : std::max(rb.Mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!b.solids.empty())
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_angularDamping = 0.05f;
        info.m_friction = 0.6f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(BODY_TAG);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    b.shape = std::move(owned);  // the old shape goes only after the body lets go of it
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // Setting a mass of 0 marks the body static in Bullet, so that flag is cleared here along with
    // any earlier kinematic one before the current state is applied.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.body->setFlags(rb.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b.body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    RigidbodyConstraints constraints = rb.Constraints();
    // A factor of 0 locks an axis against forces and impulses, and 1 leaves it free.
    auto factor = [&](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
        return btVector3(HasConstraint(constraints, x) ? 0.0f : 1.0f,
                         HasConstraint(constraints, y) ? 0.0f : 1.0f,
                         HasConstraint(constraints, z) ? 0.0f : 1.0f);
    };
    b.body->setLinearFactor(factor(RigidbodyConstraints::FreezePositionX,
                                   RigidbodyConstraints::FreezePositionY,
                                   RigidbodyConstraints::FreezePositionZ));
    b.body->setAngularFactor(factor(RigidbodyConstraints::FreezeRotationX,
                                    RigidbodyConstraints::FreezeRotationY,
                                    RigidbodyConstraints::FreezeRotationZ));
    // Fast balls must not pass through thin walls between two steps: a body that moves farther
    // than its thinnest half size in a step is swept (by the world's BodySweeper, not by Bullet,
    // whose sweeps query the whole broadphase for every body).
    b.body->setCcdMotionThreshold(0.0f);
    // A threshold of 0 means the body is not swept at all, which holds for kinematic bodies and
    // those without solids. A single box of size (2, 0.2, 1) gets 0.1, half its thinnest side.
    b.sweepThreshold = 0;
    if (!kinematic && !b.solids.empty()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        b.sweepThreshold = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
    }
    _world.addRigidBody(b.body.get());
    // Set after adding and in both cases: with world gravity disabled, adding leaves the body's
    // gravity untouched, and a body that had gravity before would go on falling.
    b.body->setGravity(rb.UseGravity() ? _world.getGravity() : btVector3(0, 0, 0));
    if (kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // The factors do not remove velocity the body already has, so it is masked here: (3, 4, 0)
        // with y frozen becomes (3, 0, 0). Spin is masked first and then limited.
        b.body->setLinearVelocity(lin * b.body->getLinearFactor());
        b.body->setAngularVelocity(ClampAngular(ang * b.body->getAngularFactor(), rb.MaxAngularVelocity()));
    }
    b.synced = pose;
    b.stamp = ChainStamp(rb.GetTransform());
    // Members with a collision object of their own are placed from the object's pose, not the
    // body's, because local is relative to the object. Refreshing the bounds lets the broadphase
    // find them there.
    for (ColliderState* c : b.members)
        if (c->object) {
            c->object->setWorldTransform(objectPose * c->local);
            _world.updateSingleAabb(c->object.get());
        }
}

// Solid colliders weighted by volume, as if the body had one uniform density.
btVector3 BodyBuilder::CentreOfMass(const BodyState& b) {
    // A sphere of radius 0.5 at the origin (volume about 0.52) and a unit cube at x = 3 (volume 1)
    // put the centre near x = 1.97.
    btVector3 sum(0, 0, 0);
    btScalar total = 0;
    for (const ColliderState* c : b.solids) {
        // The small starting volume keeps the total above zero even for tiny or unlisted shapes.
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
                // The half height covers the shaft only, so this is a cylinder plus the two caps
                // as one sphere.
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

}  // namespace engine
