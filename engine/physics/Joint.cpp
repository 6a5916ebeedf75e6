/*
 * Stores joint settings and, while physics has a record for the joint, forwards changes to the
 * world picked up in OnEnable. Without a record the setters just store. Changes to the frame also
 * ask for a new rest pose; changes to the limits keep the old one.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Joint::OnEnable() {
    _world = &Engine::Current().GetSystem<PhysicsWorld>();
    _world->AddJoint(*this);
}

void Joint::OnDisable() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
    _connectedBody = std::move(body);
    FrameChanged();
}

void Joint::SetAnchor(const Vec3& anchor) {
    _anchor = anchor;
    FrameChanged();
}

void Joint::SetAxis(const Vec3& axis) {
    _axis = axis;
    FrameChanged();
}

void Joint::SetEnableCollision(bool enable) {
    if (_enableCollision == enable) return;
    _enableCollision = enable;
    // Colliding or not leaves the rest pose alone, so this takes the path that keeps it.
    LimitsChanged();
}

bool Joint::IsHolding() const {
    return _world && _state && _world->JointHolding(*this);
}

void Joint::LimitsChanged() {
    if (_world && _state) _world->JointChanged(*this, false);
}

void Joint::FrameChanged() {
    if (_world && _state) _world->JointChanged(*this, true);
}

}  // namespace engine
