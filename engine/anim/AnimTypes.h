#pragma once

namespace engine {

/// Registers the animation types with the data loader: the Animator component, the
/// AnimatorController and AnimationClip resources and their records and enums. Safe to call
/// more than once; the animator system calls it when it is made.
void RegisterAnimTypes();

}  // namespace engine
