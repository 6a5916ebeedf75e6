#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/ClipCurve.h"
#include "engine/assets/Resource.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class TypeRegistry;

/// Keyframed local positions, rotations and scales of named transforms (resource
/// "AnimationClip"). Between keys values are interpolated (rotations by slerp); before the first
/// key and after the last a curve holds the nearest key.
class AnimationClip : public Resource {
  public:
    /// Channel bits of a curve.
    static constexpr std::uint8_t POSITION = 1, ROTATION = 2, SCALE = 4;

    /// Duration in seconds (more than 0).
    float Length() const { return _length; }
    void SetLength(float seconds) { _length = seconds; }
    /// Whether the clip starts over after its length; otherwise it holds its last pose.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// The animated transforms, one curve each.
    const std::vector<ClipCurve>& Curves() const { return _curves; }
    void SetCurves(const std::vector<ClipCurve>& curves);

    /// Refuses keys out of order or outside the length, a length that is not positive, broken
    /// paths, quaternions that are not four numbers, and two curves for one transform.
    void Validate() const override;

    /// Where in the clip a state is after playing it for `time` seconds: wrapped for a looping
    /// clip, held at the end otherwise.
    float LocalTime(double time) const;
    /// Which channels curve `curve` animates (POSITION | ROTATION | SCALE bits).
    std::uint8_t Channels(std::size_t curve) const;
    /// The curve's values at clip time `time`; only meaningful for the channels it animates.
    Vec3 SamplePosition(std::size_t curve, float time) const;
    Quat SampleRotation(std::size_t curve, float time) const;
    Vec3 SampleScale(std::size_t curve, float time) const;

    /// Declares the clip and its records to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    /// A curve's keys in the form sampling wants: times and values side by side.
    struct Track {
        std::vector<float> positionTimes, rotationTimes, scaleTimes;
        std::vector<Vec3> positions, scales;
        std::vector<Quat> rotations;  // each on the same side as the one before it
        // Per pair of rotation keys: the angle between them and 1 / its sine (0: nearly equal,
        // interpolated linearly), so that sampling a slerp costs two sines.
        std::vector<float> rotationAngles, rotationInverseSines;
        bool cubic = false;
    };

    float _length = 1.0f;
    bool _loop = false;
    std::vector<ClipCurve> _curves;
    std::vector<Track> _tracks;
};

}  // namespace engine
