#include "engine/physics/BodySweeper.h"

#include <algorithm>

#include "engine/physics/PairFilter.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The probe a part is swept as: a sphere at its centre, four fifths of its thinnest half size, so
// that a part resting on or sliding along something is not stopped by it.
btScalar ProbeRadius(const btCollisionShape& shape) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    return std::max(1e-3f, std::min({half.x(), half.y(), half.z()})) * 0.8f;
}

int PartCount(const BodyState& b) {
    return b.shape ? static_cast<btCompoundShape&>(*b.shape).getNumChildShapes() : 1;
}

// A part's pose in the body's frame and its shape.
const btCollisionShape& Part(const BodyState& b, int i, btTransform& local) {
    if (!b.shape) {
        local.setIdentity();
        return *b.body->getCollisionShape();
    }
    auto& compound = static_cast<btCompoundShape&>(*b.shape);
    local = compound.getChildTransform(i);
    return *compound.getChildShape(i);
}

// The other body when an object is a dynamic body (it moved during the step as well).
const BodyState* DynamicBody(const btCollisionObject* o) {
    if (o->getUserIndex() != BODY_TAG) return nullptr;
    auto* b = static_cast<const BodyState*>(o->getUserPointer());
    return b->rb->IsKinematic() ? nullptr : b;
}

// The earliest hit of one part on what it collides with; contacts it moves away from (or only
// grazes, within the allowed penetration) do not count.
struct PartHit : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* me;
    const ColliderState* part;
    const PairFilter* filter;
    btVector3 motion;  // relative to what is hit
    btScalar allowed;

    // Only asked when sweeping through the whole world, where everything stands where the step
    // left it: dynamic bodies are met through the pairs instead, where their motion is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != me && other->hasContactResponse() && !DynamicBody(other) &&
               filter->ObjectsMayInteract(me, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* other = ColliderOfObject(r.m_hitCollisionObject, index);
        if (!other || other->trigger || !filter->Allowed(*part, *other)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(motion) >= -allowed) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

}  // namespace

void BodySweeper::Sweep(const std::vector<std::unique_ptr<BodyState>>& bodies) {
    _fast.clear();
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        b.sweepFraction = 1;
        if (b.sweepThreshold <= 0 || b.rb->IsKinematic() || b.solids.empty()) continue;
        btVector3 motion = b.body->getWorldTransform().getOrigin() - b.stepStart.getOrigin();
        if (motion.length2() <= b.sweepThreshold * b.sweepThreshold) continue;
        b.sweeping = true;
        _fast.push_back(&b);
    }
    if (_fast.empty()) return;

    // A dynamic body's broadphase bounds span where it was and where it was heading, so its pairs
    // hold everything it can have run into; a body that went beyond them (pushed harder than it
    // was heading) is swept through the whole world instead.
    btBroadphasePairArray& pairs = _world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        for (int side = 0; side < 2; ++side) {
            btCollisionObject* self = side == 0 ? o0 : o1;
            btCollisionObject* other = side == 0 ? o1 : o0;
            if (self->getUserIndex() != BODY_TAG) continue;
            auto* b = static_cast<BodyState*>(self->getUserPointer());
            if (b->sweeping) SweepParts(*b, other);
        }
    }
    for (BodyState* b : _fast) {
        btRigidBody& body = *b->body;
        btVector3 mn, mx;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), mn, mx);
        const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        bool within = proxy->m_aabbMin.x() <= mn.x() && proxy->m_aabbMin.y() <= mn.y() &&
                      proxy->m_aabbMin.z() <= mn.z() && mx.x() <= proxy->m_aabbMax.x() &&
                      mx.y() <= proxy->m_aabbMax.y() && mx.z() <= proxy->m_aabbMax.z();
        if (!within) SweepParts(*b, nullptr);
        b->sweeping = false;
        if (b->sweepFraction >= 1) continue;
        btScalar f = b->sweepFraction;
        const btTransform& end = body.getWorldTransform();
        btTransform clamped(b->stepStart.getRotation().slerp(end.getRotation(), f),
                            b->stepStart.getOrigin() + (end.getOrigin() - b->stepStart.getOrigin()) * f);
        body.setWorldTransform(clamped);
        body.setInterpolationWorldTransform(clamped);
        _world.updateSingleAabb(&body);
    }
}

void BodySweeper::SweepParts(BodyState& b, btCollisionObject* other) {
    if (other && !other->hasContactResponse()) return;
    btVector3 motion = b.body->getWorldTransform().getOrigin() - b.stepStart.getOrigin();
    // Static and kinematic things stand where they are for the whole step (kinematic ones were put
    // there before it). A dynamic body moved as well: sweep relative to it, from where it began.
    btTransform otherPose = other ? other->getWorldTransform() : btTransform::getIdentity();
    if (const BodyState* moving = other ? DynamicBody(other) : nullptr) {
        otherPose = moving->stepStart;
        motion -= moving->body->getWorldTransform().getOrigin() - moving->stepStart.getOrigin();
    }
    for (int i = 0; i < PartCount(b); ++i) {
        btTransform local;
        const btCollisionShape& shape = Part(b, i, local);
        btSphereShape probe(ProbeRadius(shape));
        btTransform from = b.stepStart * local;
        btTransform to = from;
        to.setOrigin(from.getOrigin() + motion);
        PartHit hit;
        hit.me = b.body.get();
        hit.part = b.solids[static_cast<std::size_t>(i)];
        hit.filter = &_filter;
        hit.motion = motion;
        hit.allowed = _world.getDispatchInfo().m_allowedCcdPenetration;
        hit.m_closestHitFraction = b.sweepFraction;
        if (other)
            btCollisionWorld::objectQuerySingle(&probe, from, to, other, other->getCollisionShape(),
                                                otherPose, hit, hit.allowed);
        else
            _world.convexSweepTest(&probe, from, to, hit, hit.allowed);
        b.sweepFraction = std::min(b.sweepFraction, hit.m_closestHitFraction);
    }
}

}  // namespace engine
