#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

/// Seedable random numbers of the current engine. The generator is our own, so a seed gives
/// the same sequence on every platform.
class Random {
  public:
    static void InitState(std::uint64_t seed);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// An int in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// A point inside (or on) the unit sphere.
    static Vec3 InsideUnitSphere();
    /// A point on the unit sphere.
    static Vec3 OnUnitSphere();
    /// A point inside the unit circle.
    static Vec2 InsideUnitCircle();
};

/// The generator behind Random (xoshiro128**), usable on its own.
class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    float Value();
    float Range(float min, float max) { return min + (max - min) * Value(); }
    int Range(int min, int max);

  private:
    std::uint32_t _s[4];
};

}  // namespace engine
