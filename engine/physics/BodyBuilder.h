#pragma once

#include <memory>

#include "engine/physics/PhysicsState.h"

namespace engine {

class Collider;

/// Makes Bullet shapes for colliders and (re)builds a body's Bullet rigid body from its solid
/// colliders and its Rigidbody settings.
class BodyBuilder {
  public:
    /// Builds into (and adds bodies to) this world.
    explicit BodyBuilder(btDiscreteDynamicsWorld& world) : _world(world) {}

    /// The shape of a collider at the given absolute scale of its object.
    static std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale);

    /// Rebuilds the body from scratch where its transform puts it: shape, mass, flags, constraints.
    /// A body that exists keeps its velocities; a new one starts with the given ones.
    void Rebuild(BodyState& b, const Vec3& newLinear, const Vec3& newAngular);

  private:
    static btVector3 CentreOfMass(const BodyState& b);

    btDiscreteDynamicsWorld& _world;
};

}  // namespace engine
