#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class StateBehaviour;

/// A state of a layer: the clip it plays and the behaviours told when it is entered.
struct AnimatorState {
    /// The name transitions and Animator::Play use.
    std::string Name;
    /// What it plays; a state without a clip leaves its layer's transforms to the layers below.
    std::shared_ptr<const AnimationClip> Clip;
    /// Playback speed of the clip in this state (1: as authored).
    float Speed = 1.0f;
    /// Logic run on entry; every animator gets its own copy of each.
    std::vector<std::shared_ptr<const StateBehaviour>> Behaviours;
};

}  // namespace engine
