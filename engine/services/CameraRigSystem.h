#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/runtime/Engine.h"

namespace engine {

class CameraBrain;
class CameraRig;
class CameraImpulseShape;

/// Moves the camera rigs and lets every brain place its camera, once per frame in the render
/// step ahead of the renderer: after LateUpdate, so whatever moved a rig's targets this frame
/// (Update, tweens, animation, LateUpdate of any execution order) is already in place, and
/// before anything is drawn. It also keeps the live camera impulses, which run on game time.
class CameraRigSystem : public EngineSystem {
  public:
    explicit CameraRigSystem(Engine& engine);

    /// Rigs, then brains (see the class comment).
    void OnRender() override;
    /// Ahead of the render system (1000), which draws what the brains placed.
    int Order() const override { return 900; }

    /// The rig a brain shows: the highest priority among the live ones; of equals, the one
    /// activated last. Null when no rig is live.
    CameraRig* BestRig() const;
    /// Live rigs in activation order.
    const std::vector<CameraRig*>& Rigs() const { return _rigs; }

    /// Starts an impulse now; it adds to the view of every brain until it has run its course.
    void AddImpulse(std::shared_ptr<const CameraImpulseShape> shape, float gain, std::uint32_t seed);
    /// How many impulses are running.
    std::size_t ImpulseCount() const { return _impulses.size(); }
    /// The sum of the running impulses now: a position offset in view space and Euler angles.
    void ImpulseOffset(Vec3& position, Vec3& rotation) const;

    // Registration by the components.
    void Add(CameraRig& rig);
    void Remove(CameraRig& rig);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

  private:
    struct Impulse {
        std::shared_ptr<const CameraImpulseShape> shape;
        float gain;
        std::uint32_t seed;
        double start;
    };

    Engine& _engine;
    std::vector<CameraRig*> _rigs;
    std::vector<CameraBrain*> _brains;
    std::vector<Impulse> _impulses;
};

}  // namespace engine
