#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

/// Base of the collider shapes. A collider is solid or a trigger, lies on its object's layer and
/// takes part in physics only while it is enabled and its object is active.
class Collider : public Behaviour {
  public:
    /// The kinds of shape.
    enum class ShapeKind { Sphere, Box, Capsule };

    /// A trigger reports overlaps (OnTriggerEnter) instead of pushing bodies apart.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// Centre of the shape in the object's local space.
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    /// The body this collider belongs to (nearest on its object or its ancestors), or nullptr.
    Rigidbody* AttachedRigidbody() const;
    /// Which shape this is.
    ShapeKind Kind() const { return _kind; }
    /// Surface friction, 0 (ice) and up; the two sides of a contact are averaged (0.6 unless set).
    float Friction() const { return _friction; }
    void SetFriction(float friction) { _friction = friction < 0.0f ? 0.0f : friction; }
    /// Bounciness, 0 (none) to 1 (no energy lost); the two sides are averaged (0 unless set).
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness) {
        _bounciness = bounciness < 0.0f ? 0.0f : (bounciness > 1.0f ? 1.0f : bounciness);
    }

    /// Enters the simulation (as part of its body, or on its own).
    void OnEnable() override;
    /// Leaves the simulation: no more contacts or ray hits; pairs it was in count as separated.
    void OnDisable() override;

  protected:
    explicit Collider(ShapeKind kind) : _kind(kind) {}
    /// Tells physics that the shape's dimensions changed.
    void ShapeChanged();

    float _radius = 0.5f;
    Vec3 _size{1, 1, 1};
    float _height = 2.0f;
    int _direction = 1;

  private:
    friend class PhysicsWorld;
    friend class ContactReporter;

    ShapeKind _kind;
    bool _isTrigger = false;
    Vec3 _center{};
    float _friction = 0.6f;
    float _bounciness = 0.0f;
    PhysicsWorld* _world = nullptr;
    ColliderState* _state = nullptr;
};

}  // namespace engine
