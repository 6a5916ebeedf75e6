#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenAnchor.h"
#include "engine/tween/TweenAwaiter.h"

namespace engine {

class Object;
class TweenSystem;
struct TweenRecord;

/// A weak, generation-checked reference to a tween or sequence. Safe to keep in a field and use
/// after the tween finished or was killed: every call on a dead tween does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    /// The tween exists: not killed, not finished and removed.
    bool IsActive() const;
    /// The tween is active and not paused.
    bool IsPlaying() const;
    /// The tween reached its end (only seen on tweens that are not killed on completion).
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    /// Resumes a paused or rewound tween.
    void Play();
    /// Stops the tween where it is until Play.
    void Pause();
    /// Play when paused, Pause when playing.
    void TogglePause();
    /// Back to the start values and playing again; with includeDelay it waits its delay again.
    void Restart(bool includeDelay = true);
    /// Back to the start values and paused; with includeDelay a later Play waits the delay again.
    void Rewind(bool includeDelay = true);
    /// Jumps to the end (callbacks run) and, unless auto-kill is off, kills it. Endless loops
    /// cannot complete: they are left as they are.
    void Complete();
    /// Removes the tween; with `complete` it first jumps to its end as Complete does.
    void Kill(bool complete = false);

    /// Seconds played since the delay ended, all rounds together.
    float Elapsed() const;
    /// One round's duration, or (includeLoops) all rounds' (negative for endless loops).
    float Duration(bool includeLoops = false) const;
    /// Rounds finished so far.
    int CompletedLoops() const;

    /// Suspends a routine until the tween completes or is killed.
    TweenAwaiter operator co_await() const;

    /// Whether both handles refer to the same live tween (two dead handles are equal).
    bool operator==(const TweenHandle& other) const;

  protected:
    friend class TweenSystem;
    friend class Sequence;
    TweenHandle(std::shared_ptr<TweenAnchor> anchor, std::uint32_t index, std::uint32_t generation)
        : _anchor(std::move(anchor)), _index(index), _generation(generation) {}

    /// The live record, or nullptr.
    TweenRecord* Record() const;
    TweenSystem* System() const { return _anchor ? _anchor->system : nullptr; }

    void ApplyEase(Ease ease, float overshoot);
    void ApplyDelay(float seconds);
    void ApplyLoops(int loops, LoopType type);
    void ApplyUnscaled(bool unscaled);
    void ApplyRelative(bool relative);
    void ApplyAutoKill(bool autoKill);
    void ApplyLink(Object& owner);
    void ApplyOnStart(std::function<void()> fn);
    void ApplyOnUpdate(std::function<void()> fn);
    void ApplyOnComplete(std::function<void()> fn);
    void ApplyOnKill(std::function<void()> fn);

    std::shared_ptr<TweenAnchor> _anchor;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
