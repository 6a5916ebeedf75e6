#include "engine/services/CameraBrain.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/services/CameraRig.h"
#include "engine/services/CameraRigSystem.h"

namespace engine {

namespace {

// Ease in and out: slow at both ends of the blend, half-way at half time.
float EaseInOut(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

CameraBrain::CameraBrain() = default;

CameraBrain::~CameraBrain() {
    if (_system) _system->Remove(*this);
}

void CameraBrain::OnEnable() {
    // Whatever the camera showed before it was switched off is stale: the next rig is cut to.
    _active.Reset();
    _from.Reset();
    _blending = false;
    _hasPose = false;
    _system = &Engine::Current().GetSystem<CameraRigSystem>();
    _system->Add(*this);
}

void CameraBrain::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void CameraBrain::PlaceCamera(CameraRig* best, float deltaTime, const Vec3& shakePosition,
                              const Vec3& shakeRotation) {
    CameraRig* previous = _active.Get();
    if (best != previous) {
        if (!best) {
            // Nothing live to show: the camera keeps the pose it has.
            _active.Reset();
            _blending = false;
            return;
        }
        if (_hasPose && _defaultBlend > 0.0f) {
            // Mid-blend the start is the mixed pose on screen now, fixed; otherwise the old rig
            // itself while it stays live.
            const bool live = previous && previous->IsActiveAndEnabled() && !_blending;
            _from = live ? Ref<CameraRig>(previous) : Ref<CameraRig>();
            _fromPosition = _position;
            _fromRotation = _rotation;
            _blending = true;
            _blendElapsed = 0.0;
            _blendDuration = _defaultBlend;
        } else {
            _blending = false;
        }
        _active = Ref<CameraRig>(best);
    }
    if (!best) return;

    const Transform& target = best->GetTransform();
    Vec3 position = target.Position();
    Quat rotation = target.Rotation();
    if (_blending) {
        if (CameraRig* from = _from.Get(); from && from->IsActiveAndEnabled()) {
            _fromPosition = from->GetTransform().Position();
            _fromRotation = from->GetTransform().Rotation();
        } else {
            _from.Reset();
        }
        // The frame that notices the change already shows its share of the blend.
        _blendElapsed += deltaTime;
        if (_blendElapsed + 1e-6 >= _blendDuration) {
            _blending = false;
            _from.Reset();
        } else {
            const float t = EaseInOut(static_cast<float>(_blendElapsed / _blendDuration));
            position = Vec3::LerpUnclamped(_fromPosition, position, t);
            rotation = Quat::Slerp(_fromRotation, rotation, t);
        }
    }
    _position = position;
    _rotation = rotation;
    _hasPose = true;

    const Vec3 shaken = position + rotation * shakePosition;
    const Quat shakenRotation =
        shakeRotation == Vec3::Zero() ? rotation : rotation * Quat::Euler(shakeRotation);
    GetTransform().SetPositionAndRotation(shaken, shakenRotation);
}

void CameraBrain::RegisterType(TypeRegistry& registry) {
    registry.AddComponent<CameraBrain>("CameraBrain")
        .Field("_defaultBlend", &CameraBrain::DefaultBlend, &CameraBrain::SetDefaultBlend);
}

CATCHBACK_REGISTER_TYPE(CameraBrain);

}  // namespace engine
