#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class CameraRigSystem;
class TypeRegistry;

/// A virtual camera: a pose the real camera can take. It follows a body (the follow target's
/// position plus an offset) and turns to keep a look target in view, each with its own damping;
/// the pose it reaches is its own transform, so a rig without targets keeps whatever pose its
/// transform has (authored, or moved by code or a tween). The live rig of highest priority is the
/// one a camera's brain shows. Rigs move in the render step, after LateUpdate (see
/// CameraRigSystem).
class CameraRig : public Behaviour {
  public:
    /// The axes the follow offset is measured along.
    enum class OffsetSpace { World, Target };

    CameraRig();
    ~CameraRig() override;

    /// Higher wins among live rigs; of equals, the one activated last.
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    /// The body followed, or null (the position is then left alone).
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = Ref<Transform>(target); }
    /// The point kept in view, or null (the rotation is then left alone).
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = Ref<Transform>(target); }

    /// Where the rig sits relative to the follow target.
    Vec3 FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vec3& offset) { _followOffset = offset; }
    /// World: the offset is along the world axes; Target: along the target's own axes, so it
    /// turns with the body.
    OffsetSpace GetOffsetSpace() const { return _offsetSpace; }
    void SetOffsetSpace(OffsetSpace space) { _offsetSpace = space; }
    /// Seconds the rig takes to close 99% of the gap to the follow position; 0 sticks to it.
    float FollowDamping() const { return _followDamping; }
    void SetFollowDamping(float seconds) { _followDamping = seconds > 0.0f ? seconds : 0.0f; }
    /// Seconds the rig takes to turn 99% of the way toward the look target; 0 aims at once.
    float LookAtDamping() const { return _lookAtDamping; }
    void SetLookAtDamping(float seconds) { _lookAtDamping = seconds > 0.0f ? seconds : 0.0f; }

    /// The pose the rig would take with no damping (its own pose where it has no target).
    void DesiredPose(Vec3& position, Quat& rotation) const;
    /// Lands on the targets at the next move, without damping (after a target was teleported).
    /// A rig does this by itself each time it is activated.
    void SnapToTargets() { _snap = true; }
    /// Moves the rig's transform `deltaTime` seconds toward its targets (the rig system calls it).
    void MoveToTargets(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    Vec3 _followOffset{};
    OffsetSpace _offsetSpace = OffsetSpace::Target;
    float _followDamping = 0.0f;
    float _lookAtDamping = 0.0f;
    bool _snap = true;
    CameraRigSystem* _system = nullptr;
};

}  // namespace engine
