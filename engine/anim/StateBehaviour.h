#pragma once

#include <memory>

#include "engine/assets/Resource.h"

namespace engine {

class Animator;
struct AnimatorState;

/// Logic attached to a controller state. A behaviour is a registered resource type with
/// editor-set fields (`registry.AddResource<RandomPose>("RandomPose").Field(...)`), written in
/// its own resource file and listed by name in a state's "Behaviours". Every animator gets its
/// own copy, made through the registered fields, so a behaviour may keep per-animator state.
class StateBehaviour : public Resource {
  public:
    /// Called in the animate step of the frame the state is entered (by a transition, by
    /// Animator::Play, or as its layer's first state), inside the failure boundary.
    virtual void OnStateEnter(Animator& animator, const AnimatorState& state, int layerIndex) {}

    /// A copy of `original` for one animator, made through its registered fields. Throws
    /// std::invalid_argument when its class is not registered.
    static std::shared_ptr<StateBehaviour> CopyFor(const StateBehaviour& original);
};

}  // namespace engine
