#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// A ball joint for shoulders, hips and necks: the body swings about the anchor within an
/// elliptic cone around its twist axis (`Axis`) and twists about that axis within ±TwistLimit.
/// Angles are degrees from the rest pose.
class ConeTwistJoint final : public Joint {
  public:
    ConeTwistJoint() : Joint(JointKind::ConeTwist) {}
    /// A second local axis, across the twist axis: the first swing limit turns about it
    /// ((0, 1, 0) unless set; only its part across the twist axis counts).
    Vec3 SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vec3& axis) {
        _swingAxis = axis;
        FrameChanged();
    }
    /// How far the limb may swing about the swing axis, either way (45 unless set).
    float SwingLimit1() const { return _swingLimit1; }
    void SetSwingLimit1(float degrees) {
        _swingLimit1 = Clamp(degrees);
        LimitsChanged();
    }
    /// How far it may swing about the axis across both, either way (45 unless set).
    float SwingLimit2() const { return _swingLimit2; }
    void SetSwingLimit2(float degrees) {
        _swingLimit2 = Clamp(degrees);
        LimitsChanged();
    }
    /// How far it may twist about its own axis, either way (20 unless set).
    float TwistLimit() const { return _twistLimit; }
    void SetTwistLimit(float degrees) {
        _twistLimit = Clamp(degrees);
        LimitsChanged();
    }

  private:
    static float Clamp(float degrees) {
        return degrees < 0.0f ? 0.0f : (degrees > 180.0f ? 180.0f : degrees);
    }

    Vec3 _swingAxis{0, 1, 0};
    float _swingLimit1 = 45.0f;
    float _swingLimit2 = 45.0f;
    float _twistLimit = 20.0f;
};

}  // namespace engine
