/*
 * Produces the engine's random numbers from a four-word state that Seed fills and each Next call
 * advances. Value and the integer Range draw from Next, and the static Random methods use the
 * current engine's generator, so their callers share one sequence and a draw by one shifts what
 * the others get.
 */
#include "engine/runtime/Random.h"

#include <cmath>

#include "engine/runtime/Engine.h"

namespace engine {

static std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

void RandomGenerator::Seed(std::uint64_t seed) {
    // splitmix64 spreads the seed over the state; never all zero.
    for (int i = 0; i < 4; i += 2) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        _s[i] = static_cast<std::uint32_t>(z);
        _s[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
    // An all-zero state would stay zero, since Next only xors, shifts and rotates it.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

std::uint32_t RandomGenerator::Next() {
    std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: no modulo bias.
    std::uint64_t m = std::uint64_t(Next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    // The threshold is below span, so the division is skipped when low cannot be rejected.
    if (low < span) {
        // This is 2^32 mod span. For span 6 it is 4: low halves 0 to 3 are redrawn, which leaves
        // 715827882 draws for each of the six results.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t(Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return min + static_cast<int>(m >> 32);
}

void Random::InitState(std::uint64_t seed) {
    Engine::Current().Rng().Seed(seed);
}
float Random::Range(float min, float max) {
    return Engine::Current().Rng().Range(min, max);
}
int Random::Range(int min, int max) {
    return Engine::Current().Rng().Range(min, max);
}
float Random::Value() {
    return Engine::Current().Rng().Value();
}

Vec3 Random::InsideUnitSphere() {
    auto& g = Engine::Current().Rng();
    for (;;) {
        // Braces fix the draw order left to right, whatever the compiler. Points of the cube
        // outside the sphere are redrawn, so the number of draws per call varies.
        Vec3 p{g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float m = p.Magnitude();
        // Points near the center are redrawn, since dividing by a length near 0 gives no usable
        // direction.
        if (m > 1e-4f) return p / m;
    }
}

Vec2 Random::InsideUnitCircle() {
    auto& g = Engine::Current().Rng();
    for (;;) {
        Vec2 p{g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
