#pragma once

#include "engine/math/Vec3.h"

namespace engine {

/// One point of a contact between two colliders, seen from the side that receives it.
struct ContactPoint {
    /// World position of the contact (midway between the two surfaces).
    Vec3 point{};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec3 normal{};
    /// Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
};

}  // namespace engine
