#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around the centre; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(ShapeKind::Sphere) {}
    /// Radius in local units (0.5 unless set).
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }
};

}  // namespace engine
