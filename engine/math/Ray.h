#pragma once

#include "engine/math/Vec3.h"

namespace engine {

/// A half line: an origin and a unit direction (camera rays, physics raycasts).
struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};

    constexpr Ray() = default;
    /// The direction is normalised here.
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Vec3::Normalize(d)) {}
    /// The point `distance` along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
