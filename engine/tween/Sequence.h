#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"

namespace engine {

/// Handle of a sequence: tweens, intervals and callbacks laid out on one timeline that plays as
/// a single tween (its easing, loops and delay apply to the whole). Build it before its first
/// update; a tween added to a sequence is played only by it.
class Sequence : public TweenSettings<Sequence> {
  public:
    Sequence() = default;

    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    /// Adds `tween` at the start time of the tween added last (they play together).
    Sequence& Join(const TweenHandle& tween);
    /// Adds `tween` at `time` seconds into the timeline.
    Sequence& Insert(float time, const TweenHandle& tween);
    /// Extends the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    /// Calls `fn` when playback reaches the end of the timeline as it is now.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Calls `fn` when playback reaches `time`.
    Sequence& InsertCallback(float time, std::function<void()> fn);

    /// The sequence as a plain tween handle (to keep in a Tween field or nest it).
    operator Tween() const { return Tween(_anchor, _index, _generation); }

  private:
    friend class TweenSystem;
    using TweenSettings<Sequence>::TweenSettings;
};

}  // namespace engine
