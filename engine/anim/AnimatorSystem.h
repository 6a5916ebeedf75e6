#pragma once

#include <cstddef>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

class Animator;

/// Advances every live animator in the animate step (step 5, before LateUpdate) by the frame's
/// scaled delta time; nothing moves while the time scale is 0. Animators run in the order they
/// were enabled, each inside the failure boundary. Made on first use by the first animator
/// enabled.
class AnimatorSystem final : public EngineSystem {
  public:
    explicit AnimatorSystem(Engine& engine);
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    /// Steps the animators and writes their poses.
    void OnAnimate() override;
    /// Animators currently stepped (live ones).
    std::size_t Count() const;

  private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    Engine& _engine;
    std::vector<Animator*> _animators;  // enable order; removals during a step leave holes
    bool _stepping = false;
    bool _holes = false;
};

}  // namespace engine
