#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
struct TweenRecord;
struct TweenValue;

/// Runs every tween of one engine. Tweens advance in the frame's tween step (after Update, before
/// the routines); their callbacks run there inside the failure boundary, never inside the call
/// that made the tween. Records are pooled: once the pool has grown to the largest number of
/// tweens alive at once, making, running and ending tweens allocates only for callbacks and
/// waypoints the caller hands over.
class TweenSystem : public EngineSystem {
  public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Advances every playing tween by the frame's game or unscaled time.
    void OnAfterUpdate() override;

    /// The easing new tweens get (sequences always start Linear).
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    /// Kills every top-level tween whose target is `target`; returns how many.
    int Kill(const Object& target, bool complete);
    /// Rewinds (and pauses) every top-level tween whose target is `target`; returns how many.
    int Rewind(const Object& target, bool includeDelay);
    /// Kills every tween; returns how many.
    int KillAll(bool complete);
    /// Whether a live top-level tween has `target` as its target.
    bool IsTweening(const Object& target) const;
    /// Live top-level tweens and sequences (nested ones count with their sequence).
    std::size_t ActiveCount() const;
    /// Records the pool holds, in use or free.
    std::size_t PoolSize() const { return _records.size(); }

    // --- used by the handles and the Tweens functions ---
    /// A fresh top-level record targeting `target`, with the default settings.
    TweenRecord& Allocate(Object& target, bool sequence);
    /// The live record a handle refers to, or nullptr.
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
    /// The sequence a nested record belongs to.
    TweenRecord* ParentOf(const TweenRecord& record) const;
    Tween HandleOf(const TweenRecord& record) const;
    Sequence SequenceHandleOf(const TweenRecord& record) const;

    void Play(TweenRecord& r);
    void Pause(TweenRecord& r);
    void Rewind(TweenRecord& r, bool includeDelay);
    void Restart(TweenRecord& r, bool includeDelay);
    void Complete(TweenRecord& r);
    void Kill(TweenRecord& r, bool complete);
    /// Adds `child` to the timeline of `sequence` at `time` (negative: at the end); false (and an
    /// error logged) when either has started, the child is nested already, or it would nest a
    /// sequence in itself.
    bool Insert(TweenRecord& sequence, TweenRecord& child, double time, bool join);
    /// Adds a callback or (with an empty fn) an interval to the timeline.
    bool InsertCallback(TweenRecord& sequence, double time, std::function<void()> fn);
    bool AppendInterval(TweenRecord& sequence, double seconds);

  private:
    void Goto(TweenRecord& r, double time, bool forward);
    void Start(TweenRecord& r);
    void Render(TweenRecord& r, long long loop, float t, bool forward);
    void RenderSequence(TweenRecord& seq, long long loop, double position, bool forward);
    void Sweep(TweenRecord& seq, double from, double to, bool forward);
    void Apply(TweenRecord& r, float eased);
    void Read(TweenRecord& r, TweenValue& out);
    void Write(TweenRecord& r, const TweenValue& value);
    void Call(TweenRecord& r, const std::function<void()>& fn, const char* what);
    void MarkDead(TweenRecord& r, bool notify);
    void Recycle(TweenRecord& r);
    void Compact();
    bool Modifiable(TweenRecord& sequence, const char* what);

    Engine& _engine;
    std::shared_ptr<TweenAnchor> _anchor;
    std::vector<std::unique_ptr<TweenRecord>> _records;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // top-level records in creation order (dead ones until compaction)
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace engine
