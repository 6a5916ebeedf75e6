#pragma once

#include <stdexcept>
#include <string>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around the centre along one local axis.
class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    /// Radius of the rounded ends and the shaft (0.5 unless set).
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }
    /// Total length including both end caps (2 unless set); never shorter than two radii.
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        ShapeChanged();
    }
    /// The local axis the capsule runs along: 0 = x, 1 = y (default), 2 = z. Any other value is
    /// refused (a content file naming one is rejected with its path).
    int Direction() const { return _direction; }
    void SetDirection(int axis) {
        if (axis < 0 || axis > 2)
            throw std::out_of_range("a capsule runs along axis 0 (x), 1 (y) or 2 (z), not " +
                                    std::to_string(axis));
        _direction = axis;
        ShapeChanged();
    }
};

}  // namespace engine
