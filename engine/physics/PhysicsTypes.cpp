/*
 * Binds the physics components, the constraints enum and the physics settings to names in the type
 * registry, each field as a name with a getter and a setter. The work runs at static
 * initialisation through REGISTERED and again whenever RegisterPhysicsTypes is called, so it has
 * to stay repeatable. Two templates add the fields that colliders and joints share, after which
 * each type chains its own.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// Every shape shares the collider settings; they are listed first so files read the same.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& type) {
    // The accessors belong to Collider, so T must derive from it. The same builder comes back,
    // which lets the caller chain the shape's own fields after these.
    return type.Field("_isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Field("_center", &Collider::Center, &Collider::SetCenter)
        .Field("_friction", &Collider::Friction, &Collider::SetFriction)
        .Field("_bounciness", &Collider::Bounciness, &Collider::SetBounciness);
}

// Every joint names its connected body, pivot and axis the same way.
template <class T>
TypeBuilder<T>& JointFields(TypeBuilder<T>& type) {
    // T has to derive from Joint, whose accessors these are. A field added here reaches both joint
    // types at once.
    return type.Field("_connectedBody", &Joint::ConnectedBody, &Joint::SetConnectedBody)
        .Field("_anchor", &Joint::Anchor, &Joint::SetAnchor)
        .Field("_axis", &Joint::Axis, &Joint::SetAxis)
        .Field("_enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision);
}
}  // namespace

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    using C = RigidbodyConstraints;
    // The strings are the names the registry is given, apart from the enumerators: renaming an
    // enumerator leaves them as they are, while changing a string changes what the data has to
    // say.
    r.AddEnum<C>("RigidbodyConstraints", {{"None", C::None},
                                          {"FreezePositionX", C::FreezePositionX},
                                          {"FreezePositionY", C::FreezePositionY},
                                          {"FreezePositionZ", C::FreezePositionZ},
                                          {"FreezeRotationX", C::FreezeRotationX},
                                          {"FreezeRotationY", C::FreezeRotationY},
                                          {"FreezeRotationZ", C::FreezeRotationZ},
                                          {"FreezePosition", C::FreezePosition},
                                          {"FreezeRotation", C::FreezeRotation},
                                          {"FreezeAll", C::FreezeAll}});
    r.AddComponent<Rigidbody>("Rigidbody")
        .Field("_mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Field("_kinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
        .Field("_useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Field("_constraints", &Rigidbody::ConstraintList, &Rigidbody::SetConstraintList)
        .Field("_maxAngularVelocity", &Rigidbody::MaxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);

    // Kept in a named variable because ColliderFields takes the builder by non-const reference,
    // which a temporary cannot bind to.
    auto sphere = r.AddComponent<SphereCollider>("SphereCollider");
    ColliderFields(sphere).Field("_radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    auto box = r.AddComponent<BoxCollider>("BoxCollider");
    ColliderFields(box).Field("_size", &BoxCollider::Size, &BoxCollider::SetSize);
    auto capsule = r.AddComponent<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule)
        .Field("_radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Field("_height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Field("_direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);

    auto cone = r.AddComponent<ConeTwistJoint>("ConeTwistJoint");
    JointFields(cone)
        .Field("_swingAxis", &ConeTwistJoint::SwingAxis, &ConeTwistJoint::SetSwingAxis)
        .Field("_swingLimit1", &ConeTwistJoint::SwingLimit1, &ConeTwistJoint::SetSwingLimit1)
        .Field("_swingLimit2", &ConeTwistJoint::SwingLimit2, &ConeTwistJoint::SetSwingLimit2)
        .Field("_twistLimit", &ConeTwistJoint::TwistLimit, &ConeTwistJoint::SetTwistLimit);
    auto hinge = r.AddComponent<HingeJoint>("HingeJoint");
    JointFields(hinge)
        .Field("_minAngle", &HingeJoint::MinAngle, &HingeJoint::SetMinAngle)
        .Field("_maxAngle", &HingeJoint::MaxAngle, &HingeJoint::SetMaxAngle);

    // LayerCollisionRule is registered in there too, ahead of the settings that hold lists of it.
    PhysicsSettings::RegisterType(r);
}

namespace {
// Registered at start-up whenever this file is linked in (the physics world refers to it).
const bool REGISTERED = [] {
    // The value is of no use in itself: initialising the constant is what makes the call happen.
    RegisterPhysicsTypes();
    return true;
}();
}  // namespace

}  // namespace engine
