#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointState;

/// Base of the joints. A joint sits on an object with a Rigidbody and ties that body to
/// `ConnectedBody` at `Anchor` (a point in the object's local space), turning about `Axis` within
/// limits. The bodies' relative pose when the joint is enabled (or its anchor, axis or connected
/// body is set) is its rest pose, from which the limits count.
///
/// A joint holds only while one of its bodies is dynamic: between two kinematic (animated)
/// bodies it is inert, so a figure can be animated and, once its bodies are made dynamic, fall
/// as a ragdoll held together by its joints. The two bodies never touch each other unless
/// `EnableCollision` is set.
class Joint : public Behaviour {
  public:
    /// The kinds of joint.
    enum class JointKind { ConeTwist, Hinge };

    /// The body this one is tied to (empty: the joint is inert).
    Ref<Rigidbody> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Ref<Rigidbody> body);
    /// The pivot in the object's local space ((0, 0, 0) unless set).
    Vec3 Anchor() const { return _anchor; }
    void SetAnchor(const Vec3& anchor);
    /// In the object's local space: the twist axis of a cone-twist joint (along the limb), the
    /// axis a hinge turns about ((1, 0, 0) unless set).
    Vec3 Axis() const { return _axis; }
    void SetAxis(const Vec3& axis);
    /// Whether the two bodies collide with each other (false unless set).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    /// Which kind this is.
    JointKind Kind() const { return _kind; }
    /// Whether physics holds the bodies together now: both are in the simulation and at least
    /// one of them is dynamic.
    bool IsHolding() const;

    /// Enters the simulation, taking the bodies' relative pose as the rest pose.
    void OnEnable() override;
    /// Leaves the simulation; the bodies move freely of each other.
    void OnDisable() override;

  protected:
    explicit Joint(JointKind kind) : _kind(kind) {}
    /// Tells physics that the limits changed.
    void LimitsChanged();
    /// Tells physics that the rest pose must be taken again (the frame changed).
    void FrameChanged();

  private:
    friend class PhysicsWorld;

    JointKind _kind;
    Ref<Rigidbody> _connectedBody;
    Vec3 _anchor{};
    Vec3 _axis{1, 0, 0};
    bool _enableCollision = false;
    PhysicsWorld* _world = nullptr;
    JointState* _state = nullptr;
};

}  // namespace engine
