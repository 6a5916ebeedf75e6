/*
 * Turns a transform toward a point about the vertical axis, and filters a transform's direct
 * children by their own active flag.
 */
#include "game/core/TransformExtensions.h"

#include "engine/math/Quat.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void TransformExtensions::LookYToTarget(engine::Transform& transform, const engine::Transform& target) {
    LookYToTarget(transform, target.Position());
}

void TransformExtensions::LookYToTarget(engine::Transform& transform, const engine::Vec3& target) {
    // The subtraction order matters: target minus own position points at the target, the reverse
    // would face away from it.
    engine::Quat look = engine::Quat::LookRotation(target - transform.Position(), engine::Vec3::Up());
    engine::Quat current = transform.Rotation();
    transform.SetRotation(engine::Quat(current.x, look.y, current.z, look.w));
}

int TransformExtensions::GetActiveChildCount(const engine::Transform& transform) {
    int count = 0;
    for (const engine::Transform* child : transform.Children())
        if (child->GetSceneObject().ActiveSelf()) ++count;
    return count;
}

// Grandchildren are not visited, and the returned pointers refer to the children themselves, so
// they must not outlive them.
std::vector<engine::Transform*> TransformExtensions::GetActiveChilds(const engine::Transform& transform) {
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : transform.Children())
        if (child->GetSceneObject().ActiveSelf()) out.push_back(child);
    return out;
}

}  // namespace game
