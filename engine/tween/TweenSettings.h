#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

/// The fluent settings shared by tweens and sequences; each returns the handle it was called on
/// so that settings chain. Settings on a dead tween do nothing.
template <class Self>
class TweenSettings : public TweenHandle {
  public:
    using TweenHandle::TweenHandle;

    /// The easing curve (default: the project's default ease; Linear for sequences).
    Self& SetEase(Ease ease) {
        ApplyEase(ease, Easing::DEFAULT_OVERSHOOT);
        return Me();
    }
    /// A Back curve with its own overshoot.
    Self& SetEase(Ease ease, float overshoot) {
        ApplyEase(ease, overshoot);
        return Me();
    }
    /// Seconds to wait before the tween starts (and takes its start values).
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    /// Number of rounds (-1: forever) and how each round begins.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    /// Runs on unscaled time, so it keeps playing while the time scale is 0.
    Self& SetUnscaled(bool unscaled = true) {
        ApplyUnscaled(unscaled);
        return Me();
    }
    /// The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        ApplyRelative(relative);
        return Me();
    }
    /// Whether the tween is removed when it completes (default true).
    Self& SetAutoKill(bool autoKill) {
        ApplyAutoKill(autoKill);
        return Me();
    }
    /// A second object whose destruction kills the tween without a call, besides its target.
    Self& SetLink(Object& owner) {
        ApplyLink(owner);
        return Me();
    }
    /// Called once, when the delay is over and the start values have been taken.
    Self& OnStart(std::function<void()> fn) {
        ApplyOnStart(std::move(fn));
        return Me();
    }
    /// Called after every update that moved the tween.
    Self& OnUpdate(std::function<void()> fn) {
        ApplyOnUpdate(std::move(fn));
        return Me();
    }
    /// Called when the last round ends.
    Self& OnComplete(std::function<void()> fn) {
        ApplyOnComplete(std::move(fn));
        return Me();
    }
    /// Called when the tween is killed or removed after completing (not when its target dies).
    Self& OnKill(std::function<void()> fn) {
        ApplyOnKill(std::move(fn));
        return Me();
    }

  private:
    Self& Me() { return static_cast<Self&>(*this); }
};

}  // namespace engine
