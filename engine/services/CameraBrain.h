#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class CameraRig;
class CameraRigSystem;
class TypeRegistry;

/// Sits on the real camera's object and gives it the pose of the best live rig (see
/// CameraRigSystem::BestRig) every frame, plus the running camera impulses. When the best rig
/// changes, the camera eases in and out from the pose it had to the new rig over the blend
/// time; a rig that stops mid-blend leaves its last pose behind, so nothing jumps. With no live
/// rig the camera is left where it is.
class CameraBrain : public Behaviour {
  public:
    CameraBrain();
    ~CameraBrain() override;

    /// Seconds a change of rig takes; 0 cuts.
    float DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(float seconds) { _defaultBlend = seconds > 0.0f ? seconds : 0.0f; }

    /// The rig the camera shows (or is blending to), or null.
    CameraRig* ActiveRig() const { return _active.Get(); }
    /// Whether a blend between rigs is under way.
    bool IsBlending() const { return _blending; }
    /// The camera's pose before the impulses were added.
    Vec3 Position() const { return _position; }
    Quat Rotation() const { return _rotation; }

    /// Places the camera for this frame (the rig system calls it after moving the rigs).
    void PlaceCamera(CameraRig* best, float deltaTime, const Vec3& shakePosition, const Vec3& shakeRotation);

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    float _defaultBlend = 1.0f;
    Ref<CameraRig> _active;
    // The blend's start: a live rig while it stays live (it keeps moving), else a fixed pose.
    Ref<CameraRig> _from;
    Vec3 _fromPosition{};
    Quat _fromRotation{};
    bool _blending = false;
    double _blendElapsed = 0.0;  // a sum of frame times: kept in double like the engine's clocks
    float _blendDuration = 0.0f;
    // The pose last given, impulses left out; a new blend starts from it.
    bool _hasPose = false;
    Vec3 _position{};
    Quat _rotation{};
    CameraRigSystem* _system = nullptr;
};

}  // namespace engine
