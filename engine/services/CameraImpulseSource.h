#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class CameraImpulseShape;
class TypeRegistry;

/// Emits camera impulses (short shakes of the view) of an authored shape, usually from a rig's
/// object. Every impulse adds to the view of every camera brain until it has run its course,
/// on game time. The noise of each impulse comes from the source's seed and a count of its
/// impulses, so a run repeats exactly.
class CameraImpulseSource : public Component {
  public:
    /// The shape of the impulses (null: GenerateImpulse warns and does nothing).
    const std::shared_ptr<const CameraImpulseShape>& Shape() const { return _shape; }
    void SetShape(std::shared_ptr<const CameraImpulseShape> shape) { _shape = std::move(shape); }
    /// Scales the shape's amplitudes; 2 shakes twice as far.
    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
    /// Seeds the noise of this source's impulses.
    std::uint32_t Seed() const { return _seed; }
    void SetSeed(std::uint32_t seed) {
        _seed = seed;
        _emitted = 0;
    }

    /// Starts one impulse with the shape and the current amplitude gain.
    void GenerateImpulse();

    static void RegisterType(TypeRegistry& registry);

  private:
    std::shared_ptr<const CameraImpulseShape> _shape;
    float _amplitudeGain = 1.0f;
    std::uint32_t _seed = 1;
    std::uint32_t _emitted = 0;
};

}  // namespace engine
