#pragma once

#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace game {

/// Helpers on transforms.
class TransformExtensions {
  public:
    /// Turns the transform toward the target's world position about the vertical axis only.
    static void LookYToTarget(engine::Transform& transform, const engine::Transform& target);
    /// Turns the transform toward a world point about the vertical axis only: the world
    /// rotation keeps its x and z components and takes y and w from the look rotation, as they
    /// are (not normalised).
    static void LookYToTarget(engine::Transform& transform, const engine::Vec3& target);
    /// Number of direct children whose own active flag is set (whatever their parents' state).
    static int GetActiveChildCount(const engine::Transform& transform);
    /// The direct children whose own active flag is set, in child order.
    static std::vector<engine::Transform*> GetActiveChilds(const engine::Transform& transform);
};

}  // namespace game
