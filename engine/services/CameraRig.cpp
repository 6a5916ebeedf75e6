/*
 * Works out where a virtual camera should be from its two targets and eases its own transform
 * there. Enabling puts the rig on the rig system's list and asks for a snap. The system then calls
 * MoveToTargets in each render step, which takes the undamped goal from DesiredPose and mixes back
 * the part of the gap that damping leaves open.
 */
#include "engine/services/CameraRig.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/services/CameraRigSystem.h"

namespace engine {

namespace {

// The part of a gap that remains after `deltaTime` when 99% of it closes in `seconds`:
// exponential, so the result does not depend on how the time is cut into frames.
float Remaining(float deltaTime, float seconds) {
    // Tested before the time step, so an undamped rig lands on its target even in a frame of zero
    // length.
    if (seconds <= 0.0f) return 0.0f;
    if (deltaTime <= 0.0f) return 1.0f;
    // With seconds = 0.5, a step of 0.25 leaves exp(-2.303) = 0.1 of the gap and a second one 0.1
    // of that: the same 0.01 as a single step of 0.5.
    return std::exp(-deltaTime * 4.6051702f / seconds);  // ln(100)
}

}  // namespace

CameraRig::CameraRig() = default;

// The system's list holds plain pointers, so a rig destroyed while still enabled must leave it
// here. After OnDisable _system is null and nothing is left to do.
CameraRig::~CameraRig() {
    if (_system) _system->Remove(*this);
}

void CameraRig::OnEnable() {
    _system = &Engine::Current().GetSystem<CameraRigSystem>();
    _system->Add(*this);
    _snap = true;
}

void CameraRig::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void CameraRig::DesiredPose(Vec3& position, Quat& rotation) const {
    const Transform& self = GetTransform();
    position = self.Position();
    rotation = self.Rotation();
    if (const Transform* follow = _follow.Get()) {
        const Vec3 offset =
            _offsetSpace == OffsetSpace::Target ? follow->Rotation() * _followOffset : _followOffset;
        position = follow->Position() + offset;
    }
    // The aim is taken from the goal position, not from where a damped rig stands now.
    if (const Transform* look = _lookAt.Get()) {
        const Vec3 toTarget = look->Position() - position;
        // A target on the rig itself gives no direction; the rig keeps its rotation.
        if (toTarget.SqrMagnitude() > 1e-10f) rotation = Quat::LookRotation(toTarget, Vec3::Up());
    }
}

void CameraRig::MoveToTargets(float deltaTime) {
    // Clearing the snap here means that a target set later is approached with damping, unless
    // SnapToTargets is called again.
    if (!_follow.Get() && !_lookAt.Get()) {
        _snap = false;
        return;
    }
    Vec3 position;
    Quat rotation;
    DesiredPose(position, rotation);
    Transform& self = GetTransform();
    if (!_snap) {
        const Vec3 current = self.Position();
        const Quat currentRotation = self.Rotation();
        if (_follow.Get()) position = position + (current - position) * Remaining(deltaTime, _followDamping);
        // The blend starts at the goal: a remainder of 0 gives the goal, 1 keeps the current
        // rotation.
        if (_lookAt.Get())
            rotation = Quat::Slerp(rotation, currentRotation, Remaining(deltaTime, _lookAtDamping));
    }
    _snap = false;
    self.SetPositionAndRotation(position, rotation);
}

void CameraRig::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<OffsetSpace>("CameraRigOffsetSpace",
                                  {{"World", OffsetSpace::World}, {"Target", OffsetSpace::Target}});
    registry.AddComponent<CameraRig>("CameraRig")
        .Field("_priority", &CameraRig::_priority)
        .Field("_follow", &CameraRig::_follow)
        .Field("_lookAt", &CameraRig::_lookAt)
        .Field("_followOffset", &CameraRig::_followOffset)
        .Field("_offsetSpace", &CameraRig::_offsetSpace)
        .Field("_followDamping", &CameraRig::FollowDamping, &CameraRig::SetFollowDamping)
        .Field("_lookAtDamping", &CameraRig::LookAtDamping, &CameraRig::SetLookAtDamping);
}

CATCHBACK_REGISTER_TYPE(CameraRig);

}  // namespace engine
