#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Queries and settings of the current engine's physics world.
class Physics {
  public:
    /// Every layer.
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;

    /// The nearest enabled collider (triggers included) on a layer in `layerMask` along the ray,
    /// within maxDistance. Transforms moved since the last step are taken into account.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = ALL_LAYERS);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = ALL_LAYERS);
    /// Stops (or, with ignore false, allows again) contacts and callbacks between two colliders.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool IsCollisionIgnored(const Collider& a, const Collider& b);
    /// Whether colliders on layers a and b touch and overlap (all pairs do unless set otherwise).
    static void SetLayerCollision(int a, int b, bool collide);
    static bool GetLayerCollision(int a, int b);
    /// World gravity, (0, -9.81, 0) unless set.
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
};

}  // namespace engine
