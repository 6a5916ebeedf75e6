#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box around the centre.
class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    /// Full edge lengths in local units ((1, 1, 1) unless set).
    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size) {
        _size = size;
        ShapeChanged();
    }
};

}  // namespace engine
