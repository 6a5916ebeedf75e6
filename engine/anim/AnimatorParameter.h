#pragma once

#include <string>

#include "engine/anim/AnimatorParameterType.h"

namespace engine {

/// A named value the game sets on an animator and transitions test.
struct AnimatorParameter {
    /// The name the game sets it by ("Running").
    std::string Name;
    /// What it holds.
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    /// The starting value of a bool parameter.
    bool DefaultBool = false;
    /// The starting value of an int parameter.
    int DefaultInt = 0;
    /// The starting value of a float parameter.
    float DefaultFloat = 0.0f;
};

}  // namespace engine
