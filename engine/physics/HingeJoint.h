#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// A hinge for elbows and knees: the body turns only about `Axis`, through the anchor, between
/// MinAngle and MaxAngle degrees from the rest pose. An angle is the body's turn relative to the
/// connected body, positive as Quat::AngleAxis(angle, Axis) turns.
class HingeJoint final : public Joint {
  public:
    HingeJoint() : Joint(JointKind::Hinge) {}
    /// The lower limit (-45 unless set), at least -180.
    float MinAngle() const { return _minAngle; }
    void SetMinAngle(float degrees) {
        _minAngle = degrees < -180.0f ? -180.0f : (degrees > 180.0f ? 180.0f : degrees);
        LimitsChanged();
    }
    /// The upper limit (45 unless set), at most 180; an upper limit below the lower one holds
    /// the body at the lower one.
    float MaxAngle() const { return _maxAngle; }
    void SetMaxAngle(float degrees) {
        _maxAngle = degrees < -180.0f ? -180.0f : (degrees > 180.0f ? 180.0f : degrees);
        LimitsChanged();
    }

  private:
    float _minAngle = -45.0f;
    float _maxAngle = 45.0f;
};

}  // namespace engine
