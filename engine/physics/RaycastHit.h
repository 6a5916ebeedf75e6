#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Rigidbody;

/// The nearest hit of a raycast.
struct RaycastHit {
    /// The collider hit (valid until the next structural change of the world).
    Collider* collider = nullptr;
    /// The body that collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// World position of the hit.
    Vec3 point{};
    /// Surface normal at the hit.
    Vec3 normal{};
    /// Distance from the ray's origin.
    float distance = 0.0f;
};

}  // namespace engine
