#pragma once

namespace engine {

/// Registers the physics components and settings (Rigidbody, SphereCollider, BoxCollider,
/// CapsuleCollider, ConeTwistJoint, HingeJoint, PhysicsSettings) with the data loader. Safe to
/// call more than once; the physics world calls it when it is made, which also keeps the
/// registrations linked into every program that uses physics.
void RegisterPhysicsTypes();

}  // namespace engine
