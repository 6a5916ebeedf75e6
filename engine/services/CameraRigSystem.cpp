/*
 * Runs the camera part of the render step from three lists: rigs, brains and running impulses.
 * Each step drops finished impulses, moves the rigs, then hands every brain the same best rig and
 * the same summed shake. Rigs and brains are held as plain pointers, so they must remove
 * themselves before they die, while impulses share ownership of their shapes.
 */
#include "engine/services/CameraRigSystem.h"

#include <algorithm>

#include "engine/services/CameraBrain.h"
#include "engine/services/CameraImpulseShape.h"
#include "engine/services/CameraRig.h"

namespace engine {

CameraRigSystem::CameraRigSystem(Engine& engine) : _engine(engine) {
    _impulses.reserve(16);
}

void CameraRigSystem::OnRender() {
    const double now = _engine.GameTime();
    // The age is subtracted in double and narrowed afterwards, so it stays precise when game time
    // is large.
    std::erase_if(_impulses,
                  [now](const Impulse& i) { return i.shape->IsOver(static_cast<float>(now - i.start)); });

    const float dt = _engine.DeltaTime();
    for (CameraRig* rig : _rigs)
        _engine.Guard(rig, "camera rig", [&] { rig->MoveToTargets(dt); });
    // The rigs have already moved by now, so they keep up with their targets even when no brain is
    // there to show them.
    if (_brains.empty()) return;

    Vec3 shakePosition, shakeRotation;
    ImpulseOffset(shakePosition, shakeRotation);
    CameraRig* best = BestRig();
    for (CameraBrain* brain : _brains)
        _engine.Guard(brain, "camera brain",
                      [&] { brain->PlaceCamera(best, dt, shakePosition, shakeRotation); });
}

CameraRig* CameraRigSystem::BestRig() const {
    CameraRig* best = nullptr;
    // The >= lets a later entry win a tie: priorities 10, 20, 20 pick the third rig.
    for (CameraRig* rig : _rigs)
        if (!best || rig->Priority() >= best->Priority()) best = rig;
    return best;
}

void CameraRigSystem::AddImpulse(std::shared_ptr<const CameraImpulseShape> shape, float gain,
                                 std::uint32_t seed) {
    // A shape without duration is over at age 0, so it is not stored.
    if (!shape || shape->Duration() <= 0.0f) return;
    _impulses.push_back({std::move(shape), gain, seed, _engine.GameTime()});
}

void CameraRigSystem::ImpulseOffset(Vec3& position, Vec3& rotation) const {
    position = rotation = Vec3::Zero();
    const double now = _engine.GameTime();
    for (const Impulse& i : _impulses) {
        Vec3 p, r;
        i.shape->Sample(static_cast<float>(now - i.start), i.seed, i.gain, p, r);
        position += p;
        rotation += r;
    }
}

void CameraRigSystem::Add(CameraRig& rig) {
    // A second Add keeps the rig's old place; only Remove followed by Add moves it to the end,
    // where it wins ties.
    if (std::find(_rigs.begin(), _rigs.end(), &rig) == _rigs.end()) _rigs.push_back(&rig);
}

void CameraRigSystem::Remove(CameraRig& rig) {
    std::erase(_rigs, &rig);
}

void CameraRigSystem::Add(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}

void CameraRigSystem::Remove(CameraBrain& brain) {
    std::erase(_brains, &brain);
}

}  // namespace engine
