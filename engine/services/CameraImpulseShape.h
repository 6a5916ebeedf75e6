#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Resource.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class TypeRegistry;

/// How one camera impulse moves the view (`resources/CameraImpulses/<Name>.json`, type
/// "CameraImpulseShape"): an envelope over the impulse's life times a signal per axis. With a
/// frequency of 0 the signal is a steady 1, so the view is pushed along the amplitudes and back
/// (a bump); otherwise it is smooth noise in [-1, 1] at that many wobbles per second (a shake).
class CameraImpulseShape : public Resource {
  public:
    CameraImpulseShape() = default;
    /// A shape made in code (tests, tools).
    CameraImpulseShape(float duration, std::vector<Vec2> envelope, float frequency, Vec3 position,
                       Vec3 rotation);

    /// How long the impulse lasts, in seconds of game time.
    float Duration() const { return _duration; }
    /// Envelope keys (time as a fraction of the duration, gain), in increasing time; linear in
    /// between, held before the first key and after the last.
    const std::vector<Vec2>& Envelope() const { return _envelope; }
    /// Noise wobbles per second; 0 for a plain push.
    float Frequency() const { return _frequency; }
    /// Largest position offset per view axis, in world units at gain 1.
    Vec3 PositionAmplitude() const { return _position; }
    /// Largest turn per view axis (Euler x, y, z), in degrees at gain 1.
    Vec3 RotationAmplitude() const { return _rotation; }

    /// Whether an impulse `age` seconds old has run its course. Ages are sums of frame times, so
    /// they are compared with the engine's tolerance for waits (1e-6 s).
    bool IsOver(float age) const { return age + 1e-6f >= _duration; }
    /// The envelope's gain at `age` seconds; 0 at and after the end.
    float EnvelopeAt(float age) const;
    /// The offsets of an impulse `age` seconds old with noise seed `seed` and amplitude gain
    /// `gain`: a position in view space and Euler angles in degrees.
    void Sample(float age, std::uint32_t seed, float gain, Vec3& position, Vec3& rotation) const;

    static void RegisterType(TypeRegistry& registry);

  private:
    float _duration = 0.5f;
    std::vector<Vec2> _envelope{{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}};
    float _frequency = 0.0f;
    Vec3 _position{0.0f, -0.1f, 0.0f};
    Vec3 _rotation{};
};

}  // namespace engine
