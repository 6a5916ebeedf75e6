#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// What OnCollisionEnter receives: the other side of a contact that has just begun.
struct Collision {
    /// The collider that was touched.
    Ref<Collider> collider;
    /// The scene object that collider sits on.
    Ref<SceneObject> object;
    /// The body the touched collider belongs to; empty for a static collider.
    Ref<Rigidbody> rigidbody;
    /// Contact points of this pair at the step the contact began.
    std::vector<ContactPoint> contacts;
    /// Velocity of the receiving side relative to the other side, just before the step.
    Vec3 relativeVelocity{};
};

}  // namespace engine
