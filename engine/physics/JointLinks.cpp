/*
 * Keeps one record per joint and turns it into a Bullet constraint when its bodies allow. Changes
 * to a joint or body only mark records dirty; the caller takes the dirty list, binds each record
 * to its current bodies and then builds it. Body removal is the exception: the constraint goes at
 * once, and the record waits to be bound again. Records and bodies point at each other, and the
 * shared pair filter is told which bodies a joint keeps apart.
 */
#include "engine/physics/JointLinks.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The joint's axes in its object's frame: a cone twist twists about x and swings about y and z
// (Bullet's convention), a hinge turns about z.
btMatrix3x3 JointBasis(const Joint& joint) {
    btVector3 axis = ToBt(joint.Axis());
    // An axis of nearly zero length cannot be normalized, so x stands in.
    if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 y, z;
    if (joint.Kind() == Joint::JointKind::ConeTwist) {
        btVector3 swing = ToBt(static_cast<const ConeTwistJoint&>(joint).SwingAxis());
        // Removes the part of the swing axis along the twist axis: axis (1, 0, 0) with swing (1,
        // 1, 0) leaves y = (0, 1, 0) and z = (0, 0, 1). If almost nothing is left, a perpendicular
        // is picked instead.
        y = swing - axis * axis.dot(swing);
        if (y.length2() < 1e-8f)
            btPlaneSpace1(axis, y, z);
        else
            y.normalize();
        z = axis.cross(y);
        return btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
    }
    btVector3 x;
    btPlaneSpace1(axis, x, y);
    // Recomputed so that x, y and the hinge axis form a right-handed basis, with the hinge axis as
    // the third column.
    y = axis.cross(x);
    return btMatrix3x3(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
}

// The joint's frame in both objects' frames, from where the transforms stand now.
void TakeRestPose(JointState& s) {
    const Joint& joint = *s.joint;
    const Transform& own = joint.GetTransform();
    const btTransform ownPose = WorldPose(own);
    const btTransform frame(ownPose.getBasis() * JointBasis(joint), ToBt(own.TransformPoint(joint.Anchor())));
    s.ownFrame = ownPose.inverse() * frame;
    const Rigidbody* connected = joint.ConnectedBody().Get();
    // Both frames describe the same world frame at this moment, which is what makes the current
    // pose the zero of the limits. Without a connected body the frame stays in world space.
    s.connectedFrame = connected ? WorldPose(connected->GetTransform()).inverse() * frame : frame;
}

float Radians(float degrees) {
    return degrees * Mathf::Deg2Rad;
}

}  // namespace

JointLinks::~JointLinks() {
    for (auto& j : _joints)
        Drop(*j);
}

JointState& JointLinks::Add(Joint& joint) {
    auto state = std::make_unique<JointState>();
    state->joint = &joint;
    state->id = joint.InstanceId();
    JointState& s = *state;
    auto at =
        std::lower_bound(_joints.begin(), _joints.end(), s.id,
                         [](const std::unique_ptr<JointState>& j, std::uint64_t id) { return j->id < id; });
    // The list holds pointers, so the returned record keeps its address when later inserts shift
    // the list.
    _joints.insert(at, std::move(state));
    TakeRestPose(s);
    MarkDirty(s);
    return s;
}

void JointLinks::Remove(JointState& s) {
    Drop(s);
    Unlink(s);
    // The filter holds one entry per joint that keeps a pair apart, so this record has to give its
    // own back.
    if (s.ignoring) _filter.SetJoined(s.ignored, false);
    std::erase(_dirty, &s);
    // The record may still be in the list last handed out by TakeDirty, which would otherwise keep
    // a dangling pointer.
    std::erase(_taken, &s);
    auto at =
        std::lower_bound(_joints.begin(), _joints.end(), s.id,
                         [](const std::unique_ptr<JointState>& j, std::uint64_t id) { return j->id < id; });
    if (at != _joints.end() && at->get() == &s) _joints.erase(at);
}

void JointLinks::Changed(JointState& s, bool recapture) {
    if (recapture) TakeRestPose(s);
    MarkDirty(s);
}

void JointLinks::BodyChanged(BodyState& body) {
    for (JointState* s : body.joints)
        MarkDirty(*s);
}

void JointLinks::BodyRemoved(BodyState& body) {
    std::vector<JointState*> joints;
    joints.swap(body.joints);
    // The other body keeps the record in its list, so that its own removal finds it too.
    for (JointState* s : joints) {
        Drop(*s);
        if (s->own == &body) s->own = nullptr;
        if (s->connected == &body) s->connected = nullptr;
        MarkDirty(*s);
    }
}

void JointLinks::BodyAdded(const Rigidbody& body) {
    // A body that has just entered has no joint list yet, so the records are searched for it.
    for (auto& s : _joints)
        if (&s->joint->GetSceneObject() == &body.GetSceneObject() || s->joint->ConnectedBody().Get() == &body)
            MarkDirty(*s);
}

std::vector<JointState*> JointLinks::All() const {
    std::vector<JointState*> out;
    out.reserve(_joints.size());
    for (auto& s : _joints)
        out.push_back(s.get());
    return out;
}

std::vector<JointState*>& JointLinks::TakeDirty() {
    // The lists trade buffers, and the flags are reset so that a record marked during the refresh
    // goes into the new list. The returned list is valid until the next call.
    _taken.swap(_dirty);
    _dirty.clear();
    for (JointState* s : _taken)
        s->dirty = false;
    return _taken;
}

bool JointLinks::Bind(JointState& s, BodyState* own, BodyState* connected) {
    if (own != s.own || connected != s.connected) {
        Drop(s);
        // Clears the entry a surviving body may still hold for this record, so the pushes below do
        // not list it twice.
        Unlink(s);
        s.own = own;
        s.connected = connected;
        if (own) own->joints.push_back(&s);
        if (connected && connected != own) connected->joints.push_back(&s);
    }
    const bool ignore = own && connected && own != connected && !s.joint->EnableCollision();
    const PairKey key = ignore ? MakeKey(own->id, connected->id) : PairKey{};
    // Compares the pair rather than the bodies alone, so switching EnableCollision on unchanged
    // bodies is noticed too.
    if (ignore == s.ignoring && key == s.ignored) return false;
    if (s.ignoring) _filter.SetJoined(s.ignored, false);
    if (ignore) _filter.SetJoined(key, true);
    s.ignoring = ignore;
    s.ignored = key;
    return true;
}

void JointLinks::Build(JointState& s) {
    // The old constraint goes first, so the early returns below leave the joint without one.
    Drop(s);
    BodyState* a = s.connected;
    BodyState* b = s.own;
    if (!a || !b || a == b || !a->body || !b->body) return;
    if (a->rb->IsKinematic() && b->rb->IsKinematic()) return;  // animated: nothing to hold
    // Bullet's frames are in each body's frame, which sits at the centre of mass.
    const btTransform frameA = a->com.inverse() * s.connectedFrame;
    const btTransform frameB = b->com.inverse() * s.ownFrame;
    if (s.joint->Kind() == Joint::JointKind::ConeTwist) {
        const auto& j = static_cast<const ConeTwistJoint&>(*s.joint);
        auto c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
        // Bullet's first span turns about the frame's z, its second about y (the swing axis).
        c->setLimit(Radians(j.SwingLimit2()), Radians(j.SwingLimit1()), Radians(j.TwistLimit()));
        s.constraint = std::move(c);
    } else {
        const auto& j = static_cast<const HingeJoint&>(*s.joint);
        auto h = std::make_unique<btHingeConstraint>(*a->body, *b->body, frameA, frameB, false);
        // Bullet counts the hinge angle the other way round, and leaves a hinge free when its
        // limits cross; ours holds at the lower one.
        const float low = j.MinAngle();
        // Limits of -30 and 90 reach Bullet as -90 and 30. With MinAngle 10 and MaxAngle 0, high
        // becomes 10 and both Bullet limits are -10, which locks the hinge there.
        const float high = std::max(j.MinAngle(), j.MaxAngle());
        h->setLimit(Radians(-high), Radians(-low));
        s.constraint = std::move(h);
    }
    // The false leaves collisions between the linked bodies on in Bullet; the pair filter decides
    // that instead.
    _world.addConstraint(s.constraint.get(), false);
    // A sleeping body would not respond to the new constraint until something else woke it.
    a->body->activate(true);
    b->body->activate(true);
}

void JointLinks::Drop(JointState& s) {
    if (!s.constraint) return;
    // Bullet's world keeps a raw pointer, so the constraint must leave it before being destroyed.
    _world.removeConstraint(s.constraint.get());
    s.constraint.reset();
}

void JointLinks::Unlink(JointState& s) {
    if (s.own) std::erase(s.own->joints, &s);
    if (s.connected) std::erase(s.connected->joints, &s);
    s.own = s.connected = nullptr;
}

void JointLinks::MarkDirty(JointState& s) {
    if (s.dirty) return;
    s.dirty = true;
    _dirty.push_back(&s);
}

}  // namespace engine
