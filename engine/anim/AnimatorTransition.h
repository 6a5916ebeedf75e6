#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

/// A move from one state (or, in a layer's any-state list, from whatever plays) to another when
/// all its conditions hold and, with an exit time, once the state has played that far.
struct AnimatorTransition {
    /// The state it leaves; empty for an any-state transition.
    std::string From;
    /// The state it goes to.
    std::string To;
    /// Every one must hold; triggers among them are cleared when the transition is taken.
    std::vector<AnimatorCondition> Conditions;
    /// Whether the transition also waits for ExitTime.
    bool HasExitTime = false;
    /// How far the state must have played, in lengths of its clip (1: to its end, 2: twice).
    float ExitTime = 1.0f;
    /// Cross-fade time in seconds (0 switches at once).
    float Duration = 0.0f;
    /// Any-state transitions only: whether it may restart the state that is playing.
    bool ToSelf = false;
};

}  // namespace engine
