/*
 * Lays out a sequence's timeline by passing child tweens, gaps and callbacks to the owning
 * TweenSystem, which does the placing. A tween is added only when both handles resolve to live
 * records of the same system; otherwise the call changes nothing and still returns the handle, so
 * a chain goes on. A time of -1 asks the system for the current end of the timeline.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence& Sequence::Append(const TweenHandle& tween) {
    TweenRecord* seq = Record();
    TweenRecord* child = tween.Record();
    if (seq && child && tween.System() == System()) System()->Insert(*seq, *child, -1.0, false);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    TweenRecord* seq = Record();
    TweenRecord* child = tween.Record();
    if (seq && child && tween.System() == System()) System()->Insert(*seq, *child, 0.0, true);
    return *this;
}

// Negative times are raised to 0 here, because the system would read them as "at the end".
Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
    TweenRecord* seq = Record();
    TweenRecord* child = tween.Record();
    if (seq && child && tween.System() == System())
        System()->Insert(*seq, *child, time < 0.0f ? 0.0 : time, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* seq = Record()) System()->AppendInterval(*seq, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenRecord* seq = Record()) System()->InsertCallback(*seq, -1.0, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (TweenRecord* seq = Record()) System()->InsertCallback(*seq, time < 0.0f ? 0.0 : time, std::move(fn));
    return *this;
}

}  // namespace engine
