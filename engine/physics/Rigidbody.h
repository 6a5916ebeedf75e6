#pragma once

#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

/// A physics body. Colliders on its object and on descendants without a nearer body belong to
/// it. Dynamic bodies are moved by physics and written back to their transform after each step;
/// kinematic bodies follow their transform (or MovePosition) and push dynamic ones.
class Rigidbody final : public Component {
  public:
    /// Mass in kilograms (at least 1e-4); may change at run time.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// A kinematic body is moved only by its transform or MovePosition, never by forces.
    bool IsKinematic() const { return _kinematic; }
    void SetIsKinematic(bool kinematic);
    /// Whether the world's gravity acts on the body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Frozen world axes; a body with everything frozen stays where its transform puts it.
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// The same frozen axes as a list of flags, the form data files write them in
    /// (["FreezeRotation", "FreezePositionY"]).
    std::vector<RigidbodyConstraints> ConstraintList() const;
    void SetConstraintList(const std::vector<RigidbodyConstraints>& flags);

    /// Linear velocity in units per second (frozen axes read and write as 0).
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Angular velocity in radians per second, capped at MaxAngularVelocity.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    /// Cap on the angular speed (7 rad/s unless changed).
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    /// Pushes the body; instant modes change the velocity now, continuous ones act on the next step.
    /// Kinematic bodies ignore forces.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Turns the body, with the same modes as AddForce.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` during the next step, sweeping through contacts on the way;
    /// works on dynamic bodies too (their velocity is left as it was, and they bounce off what
    /// they are pushed into, so each push back in is a new contact).
    void MovePosition(const Vec3& position);

    /// The body's object origin and rotation in the physics world (the centre of mass lies where
    /// its solid colliders put it, weighted by their volume).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Whether physics has put the body to sleep (it wakes on any change).
    bool IsSleeping() const;
    void WakeUp();

    /// Enters the simulation (with the velocity it had when it left).
    void OnEnable() override;
    /// Leaves the simulation; its colliders become static or join a body further up.
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    BodyState* _state = nullptr;
    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _maxAngularVelocity = 7.0f;
    // Kept while the body is out of the world; physics owns them while it is in.
    Vec3 _velocity{};
    Vec3 _angularVelocity{};
    // Continuous pushes gathered for the next step, as velocity change per second.
    Vec3 _pendingAcceleration{};
    Vec3 _pendingAngularAcceleration{};
    Vec3 _pendingForce{};
    Vec3 _pendingTorque{};
    bool _hasMove = false;
    Vec3 _moveTarget{};
};

}  // namespace engine
