#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

/// One state machine of a controller. Layers are applied in order; a later layer replaces what
/// the earlier ones gave the transforms it masks, by its weight.
struct AnimatorLayer {
    /// A name for messages ("Base", "UpperBody").
    std::string Name;
    /// How much it counts over the layers before it, 0 to 1 (the first layer always counts fully).
    float Weight = 1.0f;
    /// Paths from the animator's object of the transforms this layer may move, each with
    /// everything below it; empty: all of them.
    std::vector<std::string> Mask;
    /// The state it starts in; empty: the first state.
    std::string DefaultState;
    /// Its states; names are unique within the layer.
    std::vector<AnimatorState> States;
    /// Transitions out of named states, tried in order.
    std::vector<AnimatorTransition> Transitions;
    /// Transitions from whatever state plays, tried before the state's own.
    std::vector<AnimatorTransition> AnyStateTransitions;
};

}  // namespace engine
