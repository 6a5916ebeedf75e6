/*
 * Computes a camera impulse's position and rotation offsets at a given age. Sample scales the
 * amplitudes by a piecewise linear envelope and, when the frequency is positive, by smooth noise
 * that differs per axis. No state is kept between calls, so equal age, seed and gain give equal
 * offsets.
 */
#include "engine/services/CameraImpulseShape.h"

#include <cmath>
#include <cstdint>

#include "engine/assets/TypeRegistry.h"

namespace engine {

namespace {

// A well-mixed 32-bit hash of the seed, the axis and the lattice step (the finaliser of a
// 64-bit mixer), so every impulse and axis gets its own noise without a generator's state.
std::uint32_t Hash(std::uint32_t seed, std::uint32_t axis, std::int64_t step) {
    // Axes 0 to 5 fill bits 29 to 31, just below the seed; an axis of 8 or more would run into the
    // seed's bits.
    std::uint64_t h = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(axis) << 29) ^
                      static_cast<std::uint64_t>(step) * 0x9E3779B97F4A7C15ull;
    // Multiplication carries changes upwards only, so the shifts fold high bits back into the low
    // half that is returned.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// Value noise: a random value in [-1, 1] at every whole step, eased in between, so the shake
// is smooth and never leaves [-1, 1].
float Noise(std::uint32_t seed, std::uint32_t axis, float x) {
    // Rounding down, not towards zero, keeps f within 0 to 1 for negative x too.
    const float floor = std::floor(x);
    const auto step = static_cast<std::int64_t>(floor);
    const float f = x - floor;
    const float u = f * f * (3.0f - 2.0f * f);
    // Maps the hash range to -1 to 1. This step's b is the next step's a, so neighbouring steps
    // join without a jump.
    const float a = static_cast<float>(Hash(seed, axis, step)) / 4294967295.0f * 2.0f - 1.0f;
    const float b = static_cast<float>(Hash(seed, axis, step + 1)) / 4294967295.0f * 2.0f - 1.0f;
    return a + (b - a) * u;
}

}  // namespace

// Values are stored unchecked; EnvelopeAt relies on envelope points ordered by rising x, as
// fractions of the duration.
CameraImpulseShape::CameraImpulseShape(float duration, std::vector<Vec2> envelope, float frequency,
                                       Vec3 position, Vec3 rotation)
    : _duration(duration),
      _envelope(std::move(envelope)),
      _frequency(frequency),
      _position(position),
      _rotation(rotation) {}

float CameraImpulseShape::EnvelopeAt(float age) const {
    if (age < 0.0f || IsOver(age) || _envelope.empty()) return 0.0f;
    // With duration 2 and points (0,0), (0.25,1), (1,0), age 1 gives t = 0.5 and a result of about
    // 0.67.
    const float t = age / _duration;
    if (t <= _envelope.front().x) return _envelope.front().y;
    for (std::size_t i = 1; i < _envelope.size(); ++i) {
        const Vec2& a = _envelope[i - 1];
        const Vec2& b = _envelope[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            // A span of zero is not divided by; b's value is used.
            return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return _envelope.back().y;
}

void CameraImpulseShape::Sample(float age, std::uint32_t seed, float gain, Vec3& position,
                                Vec3& rotation) const {
    const float envelope = EnvelopeAt(age) * gain;
    // The outputs are still written, so the caller never keeps old offsets.
    if (envelope == 0.0f) {
        position = rotation = Vec3::Zero();
        return;
    }
    // Without a positive frequency the signal stays 1, giving a steady push shaped by the envelope
    // alone.
    Vec3 signal[2]{Vec3::One(), Vec3::One()};
    if (_frequency > 0.0f) {
        const float x = age * _frequency;
        // Axes 0 to 2 drive position and 3 to 5 rotation: axis 4 lands in signal[1][1].
        for (std::uint32_t axis = 0; axis < 6; ++axis)
            signal[axis / 3][static_cast<int>(axis % 3)] = Noise(seed, axis, x);
    }
    position = Vec3::Scale(_position, signal[0]) * envelope;
    rotation = Vec3::Scale(_rotation, signal[1]) * envelope;
}

void CameraImpulseShape::RegisterType(TypeRegistry& registry) {
    registry.AddResource<CameraImpulseShape>("CameraImpulseShape")
        .Field("_duration", &CameraImpulseShape::_duration)
        .Field("_envelope", &CameraImpulseShape::_envelope)
        .Field("_frequency", &CameraImpulseShape::_frequency)
        .Field("_position", &CameraImpulseShape::_position)
        .Field("_rotation", &CameraImpulseShape::_rotation);
}

CATCHBACK_REGISTER_TYPE(CameraImpulseShape);

}  // namespace engine
