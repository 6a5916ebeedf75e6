/*
 * Keeps a physics body's settings and motion usable whether or not the body is being simulated. A
 * non-null _state means the physics world holds the live values, so reads and writes of motion go
 * there; otherwise the body's own fields or its transform answer. Setting changes are stored first
 * and then announced to the world, which reads them from the body. Continuous pushes and move
 * targets are only gathered here for a later step, while instant modes act on the velocity at
 * once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// The flag chooses which three bits are tested, so position and rotation locks never mix. With
// FreezePositionY alone, (1, 2, 3) becomes (1, 0, 3) as a linear velocity but stays unchanged as
// an angular one.
Vec3 Masked(const Vec3& v, RigidbodyConstraints c, bool position) {
    RigidbodyConstraints x =
        position ? RigidbodyConstraints::FreezePositionX : RigidbodyConstraints::FreezeRotationX;
    RigidbodyConstraints y =
        position ? RigidbodyConstraints::FreezePositionY : RigidbodyConstraints::FreezeRotationY;
    RigidbodyConstraints z =
        position ? RigidbodyConstraints::FreezePositionZ : RigidbodyConstraints::FreezeRotationZ;
    return {HasConstraint(c, x) ? 0.0f : v.x, HasConstraint(c, y) ? 0.0f : v.y,
            HasConstraint(c, z) ? 0.0f : v.z};
}

// Scales the whole vector, so its direction survives: (0, 0, 14) with max 7 is multiplied by 0.5.
// A zero vector never reaches the division, and a negative max means no limit.
Vec3 ClampLength(const Vec3& v, float max) {
    float m = v.Magnitude();
    return m > max && max >= 0.0f ? v * (max / m) : v;
}
}  // namespace

void Rigidbody::OnEnable() {
    _world = &Engine::Current().GetSystem<PhysicsWorld>();
    _world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // _world is still null if the body was never enabled.
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the division by _mass in AddForce finite for zero or negative input.
    _mass = std::max(mass, 1e-4f);
    if (_state) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    if (_state) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (_state) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (_constraints == constraints) return;
    _constraints = constraints;
    // Speed on a newly frozen axis is discarded, not hidden, so lifting the constraint later does
    // not bring the stored value back.
    _velocity = Masked(_velocity, _constraints, true);
    _angularVelocity = Masked(_angularVelocity, _constraints, false);
    if (_state) _world->BodySettingsChanged(*this);
}

std::vector<RigidbodyConstraints> Rigidbody::ConstraintList() const {
    using C = RigidbodyConstraints;
    std::vector<C> out;
    if (HasConstraint(_constraints, C::FreezeAll)) {
        out.push_back(C::FreezeAll);
        return out;
    }
    // Whole groups read better than three axes each.
    const C groups[] = {C::FreezePosition, C::FreezeRotation};
    const C axes[2][3] = {{C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ},
                          {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ}};
    for (int g = 0; g < 2; ++g) {
        // A fully frozen group replaces its axes: FreezePosition with FreezeRotationY gives two
        // entries, not four.
        if (HasConstraint(_constraints, groups[g])) {
            out.push_back(groups[g]);
            continue;
        }
        for (C axis : axes[g])
            if (HasConstraint(_constraints, axis)) out.push_back(axis);
    }
    return out;
}

void Rigidbody::SetConstraintList(const std::vector<RigidbodyConstraints>& flags) {
    RigidbodyConstraints all = RigidbodyConstraints::None;
    // Order and duplicates do not matter because the flags are combined; an empty list clears all
    // constraints.
    for (RigidbodyConstraints f : flags)
        all = all | f;
    SetConstraints(all);
}

Vec3 Rigidbody::Velocity() const {
    return _state ? _world->BodyVelocity(*this) : _velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (_state)
        _world->SetBodyVelocity(*this, velocity);
    else if (!_kinematic)
        _velocity = Masked(velocity, _constraints, true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return _state ? _world->BodyAngularVelocity(*this) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    // Masking comes first so that frozen axes do not use up the cap: (0, 30, 5) with Y frozen and
    // cap 7 stays (0, 0, 5).
    if (_state)
        _world->SetBodyAngularVelocity(*this, w);
    else if (!_kinematic)
        _angularVelocity = ClampLength(Masked(w, _constraints, false), _maxAngularVelocity);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(0.0f, radiansPerSecond);
    // Writing the current spin back applies a lowered cap at once to a stored velocity.
    SetAngularVelocity(AngularVelocity());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (_kinematic) return;
    // Force is summed apart from Acceleration because only it depends on mass. Outside the
    // simulation an impulse of 10 on mass 2 adds 5 to the stored velocity.
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            if (_state)
                _world->ApplyImpulse(*this, force);
            else
                _velocity += Masked(force / _mass, _constraints, true);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (_kinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            _pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // Dropped while the body is out of the world, as no inertia is kept here to turn it
            // into spin.
            if (_state) _world->ApplyTorqueImpulse(*this, torque);
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(AngularVelocity() + torque);
            break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    // The flag makes the origin a valid target; a second call before the step replaces the first.
    _hasMove = true;
    _moveTarget = position;
}

Vec3 Rigidbody::Position() const {
    return _state ? _world->BodyPosition(*this) : GetTransform().Position();
}
Quat Rigidbody::Rotation() const {
    return _state ? _world->BodyRotation(*this) : GetTransform().Rotation();
}
bool Rigidbody::IsSleeping() const {
    return _state ? _world->BodySleeping(*this) : false;
}
void Rigidbody::WakeUp() {
    if (_state) _world->WakeBody(*this);
}

}  // namespace engine
