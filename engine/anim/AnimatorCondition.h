#pragma once

#include <string>

#include "engine/anim/AnimatorConditionMode.h"

namespace engine {

/// One test a transition needs to pass: a parameter against a mode and a threshold.
struct AnimatorCondition {
    /// The parameter's name; it must be declared by the controller.
    std::string Parameter;
    /// How the parameter is tested.
    AnimatorConditionMode Mode = AnimatorConditionMode::True;
    /// What ints and floats are compared with (a whole number for ints).
    float Threshold = 0.0f;
};

}  // namespace engine
