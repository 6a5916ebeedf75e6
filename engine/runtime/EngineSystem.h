#pragma once

namespace engine {

/// A subsystem the frame loop drives (physics, tweens, animation, rendering, input).
/// Override the steps it takes part in; the engine calls them inside the failure boundary.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Step 1: sample input.
    virtual void OnInput() {}
    /// Step 3, once per fixed step after FixedUpdate: push transforms, step, write back, callbacks.
    virtual void OnFixedStep(float fixedDeltaTime) {}
    /// Step 4, after Update: tweens.
    virtual void OnAfterUpdate() {}
    /// Step 5, before LateUpdate: animation controllers.
    virtual void OnAnimate() {}
    /// Step 6: drawing.
    virtual void OnRender() {}
    /// Step 7, after deferred destroys.
    virtual void OnEndOfFrame() {}
    /// The order systems run in within a step (lower first).
    virtual int Order() const { return 0; }
};

}  // namespace engine
