/*
 * Advances tweens and sequences in OnAfterUpdate and writes their values to the targets. Goto
 * turns a record's clock into a round and a progress, Render eases it, and then Apply writes a
 * value or RenderSequence drives the children through Goto in turn. Records are named by their
 * index in _records; _active lists those to visit and _free the reusable slots. Killing only marks
 * a record dead, and Compact recycles the slot at the end of the pass, so code that has run a
 * callback must test alive before going on.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {
// Frame times are sums of floats: a tween of 1 s stepped 60 times by 1/60 s must end on the
// 60th step, not one later.
constexpr double TIME_EPSILON = 1e-5;

Vec3 AsVec3(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2]};
}

// Returns the dividend itself when the divisor is 1e-8 or smaller in size, which keeps the result
// finite: 6 / 2 gives 3, 6 / 0 gives 6.
float SafeDivide(float a, float b) {
    return std::fabs(b) > 1e-8f ? a / b : a;
}
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : _engine(engine), _anchor(std::make_shared<TweenAnchor>()) {
    _anchor->system = this;
}

TweenSystem::~TweenSystem() {
    _anchor->system = nullptr;
}

// ---------------------------------------------------------------- records

TweenRecord& TweenSystem::Allocate(Object& target, bool sequence) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_records.size());
        // Records are held by pointer, so a TweenRecord& stays valid when a callback makes a tween
        // and this vector grows.
        _records.push_back(std::make_unique<TweenRecord>());
        _records.back()->index = index;
    }
    // The fields not set below hold their defaults, from construction or from Recycle. That
    // includes playing = true, so a new tween runs without a call to Play.
    TweenRecord& r = *_records[index];
    r.inPool = false;
    r.alive = true;
    r.target = &target;
    r.where = dynamic_cast<const Component*>(&target);
    r.targetLife = target.Life();
    r.motion = sequence ? TweenMotion::Sequence : TweenMotion::Lerp;
    r.ease = sequence ? Ease::Linear : _defaultEase;
    _active.push_back(index);
    return r;
}

TweenRecord* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= _records.size()) return nullptr;
    TweenRecord* r = _records[index].get();
    // A slot's generation goes up at each death: a handle made with generation 1 no longer matches
    // once the slot is reused with 2. A default handle carries 0, which a fresh record, starting
    // at 1, does not have.
    return (r->alive && r->generation == generation) ? r : nullptr;
}

TweenRecord* TweenSystem::ParentOf(const TweenRecord& r) const {
    // Valid for nested records only; on others parent is NONE, which is no index into _records.
    return _records[r.parent].get();
}

Tween TweenSystem::HandleOf(const TweenRecord& r) const {
    return Tween(_anchor, r.index, r.generation);
}

Sequence TweenSystem::SequenceHandleOf(const TweenRecord& r) const {
    return Sequence(_anchor, r.index, r.generation);
}

// Ends a tween for its handles but leaves the record's contents in place for code still running on
// it. alive is cleared first, so a kill from within OnKill returns at once. Children die with
// their sequence and without their own OnKill calls.
void TweenSystem::MarkDead(TweenRecord& r, bool notify) {
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    for (auto& item : r.items)
        if (item.child != TweenRecord::NONE) MarkDead(*_records[item.child], false);
    if (notify && r.onKill && r.TargetsAlive()) Call(r, r.onKill, "tween OnKill");
}

// Resets a dead record and its children and returns their slots to the pool. The inPool test keeps
// a slot from entering _free twice: Compact can meet a child after its sequence has already
// recycled it. The generation survives the reset so that old handles stay dead.
void TweenSystem::Recycle(TweenRecord& r) {
    if (r.inPool) return;
    for (auto& item : r.items)
        if (item.child != TweenRecord::NONE) Recycle(*_records[item.child]);
    std::uint32_t index = r.index, generation = r.generation;
    // Keep the vectors' storage for the next tween that lands in this slot.
    auto waypoints = std::move(r.waypoints);
    auto pathPoints = std::move(r.pathPoints);
    auto items = std::move(r.items);
    auto path = std::move(r.path);
    waypoints.clear();
    pathPoints.clear();
    items.clear();
    path.Clear();
    r = TweenRecord{};
    r.index = index;
    r.generation = generation;
    r.waypoints = std::move(waypoints);
    r.pathPoints = std::move(pathPoints);
    r.items = std::move(items);
    r.path = std::move(path);
    r.inPool = true;
    _free.push_back(index);
}

void TweenSystem::Compact() {
    std::erase_if(_active, [this](std::uint32_t i) {
        TweenRecord& r = *_records[i];
        // A living nested tween leaves the list too, since from now on its sequence moves it.
        if (r.alive && !r.nested) return false;
        // Nested records are recycled with their sequence.
        if (!r.nested) Recycle(r);
        return true;
    });
}

// ---------------------------------------------------------------- frame

void TweenSystem::OnAfterUpdate() {
    const double dt = _engine.DeltaTime();
    const double unscaledDt = _engine.UnscaledDeltaTime();
    // Tweens made during this pass (by callbacks) wait for the next one.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Positions are used instead of iterators because a callback can append to _active.
        // Nothing is removed before Compact, so the first count entries stay in place.
        TweenRecord& r = *_records[_active[i]];
        if (!r.alive || r.nested) continue;
        if (!r.TargetsAlive()) {
            MarkDead(r, false);
            continue;
        }
        if (!r.playing) continue;
        try {
            // The outermost tween alone chooses between scaled and unscaled time; its children get
            // their time from the timeline. An exception from a child's getter or setter also ends
            // up here and drops the whole sequence.
            Goto(r, r.time + (r.unscaled ? unscaledDt : dt), true);
        } catch (...) {
            // A getter or setter that throws would throw every frame: report it once and drop the tween.
            _engine.ReportException(r.where, "tween", std::current_exception());
            MarkDead(r, false);
            continue;
        }
        // Tested after the callbacks have run: an OnComplete that calls Restart has cleared
        // completed, and the tween then plays on instead of being killed.
        if (r.alive && r.completed) {
            if (r.autoKill)
                MarkDead(r, true);
            else
                r.playing = false;
        }
    }
    Compact();
}

void TweenSystem::Call(TweenRecord& r, const std::function<void()>& fn, const char* what) {
    _engine.Guard(r.where, what, [&] { fn(); });
}

// ---------------------------------------------------------------- playback

void TweenSystem::Goto(TweenRecord& r, double time, bool forward) {
    if (!r.TargetsAlive()) {
        // A nested tween whose target died keeps its place on the timeline but touches nothing.
        r.time = time;
        return;
    }
    // Must be worked out before the clock is overwritten in the next line.
    const bool backward = time < r.time;
    r.time = time;
    if (time + TIME_EPSILON < r.delay) {
        // Moving back into the delay puts the start values back. A tween that has not started has
        // written nothing, so there is nothing to undo.
        if (r.started && backward) {
            Render(r, 0, 0.0f, false);
            r.completed = false;
            r.completedLoops = 0;
        }
        return;
    }
    // Start values are read when the delay is over, not when the tween is made, so they include
    // what earlier tweens did to the target. Rewind leaves started and startFired set, so a replay
    // uses the same start values and does not call OnStart again.
    if (!r.started) {
        Start(r);
        if (!r.alive) return;
        if (!r.startFired) {
            r.startFired = true;
            if (r.onStart && forward) Call(r, r.onStart, "tween OnStart");
            if (!r.alive) return;
        }
    }
    const double local = std::max(0.0, time - r.delay);
    const double duration = r.duration;
    const bool finite = r.loops >= 0;
    bool done = false;
    long long loop = 0;
    double position = 0.0;
    // A round without length cannot be divided into progress. A finite tween goes straight to the
    // end of its last round; an endless one stays in round 0 and is never done.
    if (duration <= 0.0) {
        done = finite;
        loop = finite ? r.loops - 1 : 0;
        position = 0.0;
    } else if (finite && local + TIME_EPSILON >= duration * r.loops) {
        // The end is pinned to the last round at its full duration, not the start of a further
        // one: 3 rounds of 2 s at local time 6 give loop 2, position 2.
        done = true;
        loop = r.loops - 1;
        position = duration;
    } else {
        // With a duration of 2, local time 5 is loop 2 at position 1, a progress of 0.5.
        loop = static_cast<long long>(std::floor(local / duration));
        position = local - static_cast<double>(loop) * duration;
    }
    // Odd rounds of a Yoyo run backwards: duration 2 at local time 2.5 is loop 1, position 0.5 and
    // progress 0.75. With an even number of rounds the tween therefore ends on its start values.
    const bool mirrored = r.loopType == LoopType::Yoyo && (loop & 1) != 0;
    float t;
    if (duration > 0.0)
        t = static_cast<float>((mirrored ? duration - position : position) / duration);
    else
        t = mirrored ? 0.0f : 1.0f;
    Render(r, loop, t, forward);
    if (!r.alive) return;
    // The cap keeps the round number of a very long endless tween within int.
    r.completedLoops = done ? r.loops : static_cast<int>(std::min<long long>(loop, 1 << 30));
    if (forward && r.onUpdate) {
        Call(r, r.onUpdate, "tween OnUpdate");
        if (!r.alive) return;
    }
    if (done) {
        if (!r.completed) {
            // Set before the call, so that OnComplete sees a completed tween and may reset it with
            // Restart.
            r.completed = true;
            if (forward && r.onComplete) Call(r, r.onComplete, "tween OnComplete");
        }
    } else {
        r.completed = false;
    }
}

// Prepares the interpolation the first time the delay is over. A sequence only sorts its entries;
// other motions read the current value and derive from, to and change from it, which Apply then
// uses unchanged in every round.
void TweenSystem::Start(TweenRecord& r) {
    r.started = true;
    if (r.motion == TweenMotion::Sequence) {
        // Sweep relies on time order. The sort is stable, so entries with equal times keep the
        // order in which they were added.
        std::stable_sort(r.items.begin(), r.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.time < b.time; });
        return;
    }
    Read(r, r.origin);
    r.from = r.origin;
    const TweenValue& s = r.origin;
    TweenValue to = r.end;
    switch (r.motion) {
        case TweenMotion::Lerp:
        case TweenMotion::Jump:
        case TweenMotion::Path:
            if (r.relative)
                for (int i = 0; i < 4; ++i)
                    to.v[i] = s.v[i] + r.end.v[i];
            // The first three channels keep their start values, so their change is 0 and only the
            // fourth one moves.
            if (r.alphaOnly) {
                to.v[0] = s.v[0];
                to.v[1] = s.v[1];
                to.v[2] = s.v[2];
            }
            break;
        case TweenMotion::Slerp:
            if (r.relative) to = TweenValue::Of(s.As<Quat>() * r.end.As<Quat>());
            break;
        case TweenMotion::EulerTurn: {
            // Interpolate the angles themselves: from the current Euler angles by the literal
            // difference, so (0,0,0) to (0,360,0) is one full turn.
            Vec3 e = s.As<Quat>().EulerAngles();
            r.from = TweenValue::Of(e);
            if (r.relative)
                for (int i = 0; i < 3; ++i)
                    to.v[i] = r.from.v[i] + r.end.v[i];
            break;
        }
        case TweenMotion::Punch:
            if (r.property == TweenProperty::LocalRotation)
                r.from = TweenValue::Of(s.As<Quat>().EulerAngles());
            // Truncated to whole half-waves: a vibrato of 10 over 0.5 s gives 5, and over 0.1 s
            // the result 1 is raised to 2, so there is at least one swing each way.
            r.punchHalfWaves = std::max(2, static_cast<int>(static_cast<float>(r.vibrato) * r.duration));
            break;
        case TweenMotion::Sequence:
            break;
    }
    r.to = to;
    for (int i = 0; i < 4; ++i)
        r.change.v[i] = to.v[i] - r.from.v[i];
    if (r.motion == TweenMotion::Path) {
        r.pathPoints.clear();
        // The path begins at the value just read, so the waypoints list only where to go from
        // there.
        Vec3 startPoint = AsVec3(s);
        r.pathPoints.push_back(startPoint);
        for (const Vec3& w : r.waypoints) {
            // A first waypoint at the start adds nothing but a zero-length segment.
            if (r.pathPoints.size() == 1 && Vec3::Distance(w, startPoint) < 1e-5f) continue;
            r.pathPoints.push_back(r.relative ? w + startPoint : w);
        }
        r.path.Build(r.pathPoints.data(), r.pathPoints.size(), r.pathType, r.pathClosed, r.pathResolution);
    }
}

// For a plain tween the two ends bypass the curve's result and become exactly 0 and 1. A sequence
// uses the eased progress as a place on its timeline: 0.25 of a 4 s sequence is second 1.
void TweenSystem::Render(TweenRecord& r, long long loop, float t, bool forward) {
    float eased = Easing::Evaluate(r.ease, t, r.overshoot);
    if (r.motion == TweenMotion::Sequence)
        RenderSequence(r, loop, static_cast<double>(eased) * r.duration, forward);
    else
        Apply(r, t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : eased));
}

// Moves the timeline from the place last rendered to the new one. When playback has entered a
// later round, the old round is first played to its end: with a duration of 2, going from 1.9 to
// 0.1 of the next Restart round sweeps 1.9 to 2, back to 0, then up to 0.1.
void TweenSystem::RenderSequence(TweenRecord& seq, long long loop, double position, bool forward) {
    if (forward && seq.seqLoop >= 0 && loop > seq.seqLoop) {
        // Finish the round that was playing (its last callbacks and end values), then begin the new one.
        const bool wasMirrored = seq.loopType == LoopType::Yoyo && (seq.seqLoop & 1) != 0;
        const double roundEnd = wasMirrored ? 0.0 : seq.duration;
        Sweep(seq, seq.seqPosition, roundEnd, true);
        // A callback in the sweep may have killed the sequence.
        if (!seq.alive) return;
        if (seq.loopType == LoopType::Restart) {
            // Takes the started children back in reverse order and without callbacks, so that the
            // new round begins from the start values.
            Sweep(seq, seq.duration, 0.0, false);
            // Below every entry time, so a callback at time 0 passes the strict from < item.time
            // test again in the new round.
            seq.seqPosition = -1.0;
        } else {
            seq.seqPosition = roundEnd;
        }
    }
    seq.seqLoop = loop;
    Sweep(seq, seq.seqPosition, position, forward);
    seq.seqPosition = position;
}

// Drives the children and callbacks between two timeline positions; the order of from and to picks
// the direction. The forward flag is separate and says whether callbacks may run. A falling
// position, as in a Yoyo's way back, moves children with the flag off and skips the sequence's
// callbacks.
void TweenSystem::Sweep(TweenRecord& seq, double from, double to, bool forward) {
    const std::size_t n = seq.items.size();
    if (to >= from) {
        for (std::size_t i = 0; i < n && seq.alive; ++i) {
            SequenceItem& item = seq.items[i];
            if (item.child == TweenRecord::NONE) {
                if (forward && item.callback && from < item.time && item.time <= to + TIME_EPSILON)
                    Call(seq, item.callback, "sequence callback");
                continue;
            }
            if (to < item.time) continue;
            TweenRecord& child = *_records[item.child];
            // The child's clock stops at its own end: a 0.5 s child placed at 1 gets 0.5 when the
            // timeline is at 3.
            double local = std::min(to - item.time, child.FullDuration());
            // A finished child already stands at the clamped time, so it is left alone and does
            // not overwrite a later tween of the same target on every frame. The exact comparison
            // works because the clamp yields the same number each time.
            if (child.started && child.time == local) continue;
            Goto(child, local, forward);
        }
    } else {
        // Backwards, later entries first, so that the earliest one writes a shared target last.
        for (std::size_t i = n; i-- > 0 && seq.alive;) {
            SequenceItem& item = seq.items[i];
            if (item.child == TweenRecord::NONE) continue;
            TweenRecord& child = *_records[item.child];
            // A child that never started has no start value to go back to.
            if (!child.started) continue;
            double local = std::clamp(to - item.time, 0.0, child.FullDuration());
            if (child.time == local) continue;
            Goto(child, local, false);
        }
    }
}

// ---------------------------------------------------------------- values

void TweenSystem::Read(TweenRecord& r, TweenValue& out) {
    // Only Generic works without a transform, through the getter; the other properties dereference
    // it, so it must be set.
    Transform* tr = r.transform;
    switch (r.property) {
        case TweenProperty::Generic:
            if (r.getter) r.getter(out);
            break;
        case TweenProperty::Position:
            out = TweenValue::Of(tr->Position());
            break;
        case TweenProperty::LocalPosition:
            out = TweenValue::Of(tr->LocalPosition());
            break;
        case TweenProperty::Rotation:
            out = TweenValue::Of(tr->Rotation());
            break;
        case TweenProperty::LocalRotation:
            out = TweenValue::Of(tr->LocalRotation());
            break;
        case TweenProperty::Scale:
            out = TweenValue::Of(tr->LossyScale());
            break;
        case TweenProperty::LocalScale:
            out = TweenValue::Of(tr->LocalScale());
            break;
    }
}

void TweenSystem::Write(TweenRecord& r, const TweenValue& value) {
    Transform* tr = r.transform;
    switch (r.property) {
        case TweenProperty::Generic:
            if (r.setter) r.setter(value);
            break;
        case TweenProperty::Position:
            tr->SetPosition(AsVec3(value));
            break;
        case TweenProperty::LocalPosition:
            tr->SetLocalPosition(AsVec3(value));
            break;
        case TweenProperty::Rotation:
            tr->SetRotation(value.As<Quat>());
            break;
        case TweenProperty::LocalRotation:
            tr->SetLocalRotation(value.As<Quat>());
            break;
        case TweenProperty::Scale: {
            // There is no world scale to set directly, so it is divided by the parent's: a world
            // scale of 4 under a parent of 2 becomes a local scale of 2.
            Vec3 world = AsVec3(value);
            Vec3 parent = tr->Parent() ? tr->Parent()->LossyScale() : Vec3::One();
            tr->SetLocalScale({SafeDivide(world.x, parent.x), SafeDivide(world.y, parent.y),
                               SafeDivide(world.z, parent.z)});
            break;
        }
        case TweenProperty::LocalScale:
            tr->SetLocalScale(AsVec3(value));
            break;
    }
}

void TweenSystem::Apply(TweenRecord& r, float e) {
    if (e == 0.0f && r.motion != TweenMotion::Punch) {
        Write(r, r.origin);
        return;
    }
    TweenValue out;
    switch (r.motion) {
        case TweenMotion::Lerp:
            // Not clamped, so an overshoot shows: from 10 with a change of 20, e = 1.1 gives 32.
            for (int i = 0; i < 4; ++i)
                out.v[i] = r.from.v[i] + r.change.v[i] * e;
            break;
        case TweenMotion::Slerp:
            out = TweenValue::Of(Quat::SlerpUnclamped(r.from.As<Quat>(), r.to.As<Quat>(), e));
            break;
        case TweenMotion::EulerTurn: {
            Vec3 angles{r.from.v[0] + r.change.v[0] * e, r.from.v[1] + r.change.v[1] * e,
                        r.from.v[2] + r.change.v[2] * e};
            out = TweenValue::Of(Quat::Euler(angles));
            break;
        }
        case TweenMotion::Jump: {
            Vec3 p = Vec3::LerpUnclamped(AsVec3(r.from), AsVec3(r.to), e);
            // Each hop is a parabola reaching jumpHeight halfway through its share of the progress.
            float x = e * static_cast<float>(r.jumpCount);
            // With 2 jumps, e = 0.25 gives s = 0.5 and the full jumpHeight, and e = 0.5 gives s =
            // 0, a landing. From 1 on s stays 0, so an overshoot does not begin another hop.
            float s = (e >= 1.0f) ? 0.0f : x - std::floor(x);
            p.y += 4.0f * r.jumpHeight * s * (1.0f - s);
            out = TweenValue::Of(p);
            break;
        }
        case TweenMotion::Path:
            // PointAtLength clamps its fraction, so an overshooting curve stops at the ends of the
            // path.
            out = TweenValue::Of(r.path.PointAtLength(e));
            break;
        case TweenMotion::Punch: {
            if (e <= 0.0f || e >= 1.0f) {
                // It begins and ends exactly where it was.
                Write(r, r.origin);
                return;
            }
            // Half-waves of decaying amplitude; the swings back past the start are scaled by elasticity.
            float wave = std::sin(3.14159265358979f * static_cast<float>(r.punchHalfWaves) * e);
            if (wave < 0.0f) wave *= r.elasticity;
            // With 2 half-waves, e = 0.25 gives a wave of 1 and k = 0.75. At e = 0.75 the wave is
            // -1, and an elasticity of 0.5 makes k = 0.25 * -0.5 = -0.125.
            float k = (1.0f - e) * wave;
            Vec3 offset = AsVec3(r.end) * k;
            if (r.property == TweenProperty::LocalRotation)
                out = TweenValue::Of(Quat::Euler(AsVec3(r.from) + offset));
            else
                out = TweenValue::Of(AsVec3(r.from) + offset);
            break;
        }
        case TweenMotion::Sequence:
            return;
    }
    Write(r, out);
}

// ---------------------------------------------------------------- control

void TweenSystem::Play(TweenRecord& r) {
    // Nested tweens are left alone here and in the other controls, because the sequence decides
    // where they stand.
    if (!r.nested) r.playing = true;
}

void TweenSystem::Pause(TweenRecord& r) {
    if (!r.nested) r.playing = false;
}

// Puts the start values back and pauses. A sequence has no value of its own, so its timeline is
// swept back without callbacks, and the -1 markers make the next render begin a fresh round. If
// the target is gone nothing is written, but the clock is still reset.
void TweenSystem::Rewind(TweenRecord& r, bool includeDelay) {
    if (r.nested) return;
    if (r.started && r.TargetsAlive()) {
        if (r.motion == TweenMotion::Sequence) {
            Sweep(r, std::max(0.0, r.seqPosition), 0.0, false);
            r.seqLoop = -1;
            r.seqPosition = -1.0;
        } else {
            Write(r, r.origin);
        }
    }
    // Setting the clock to the delay makes a later Play begin at once: with a delay of 2, time 2
    // is local time 0.
    r.time = includeDelay ? 0.0 : r.delay;
    r.completed = false;
    r.completedLoops = 0;
    r.playing = false;
}

void TweenSystem::Restart(TweenRecord& r, bool includeDelay) {
    if (r.nested) return;
    Rewind(r, includeDelay);
    // Must follow Rewind, which leaves the tween paused.
    r.playing = true;
}

// Jumps to the end of the last round in one forward step, so OnUpdate and OnComplete run before
// OnKill. Those callbacks may kill the tween themselves, hence the second alive test.
void TweenSystem::Complete(TweenRecord& r) {
    if (r.nested || r.loops < 0 || !r.TargetsAlive()) return;
    Goto(r, r.FullDuration(), true);
    if (!r.alive) return;
    if (r.autoKill)
        MarkDead(r, true);
    else
        r.playing = false;
}

// Unlike Complete, this removes the tween even with auto-kill off. Endless tweens skip the jump,
// since they have no end, but are still killed.
void TweenSystem::Kill(TweenRecord& r, bool complete) {
    if (r.nested) return;
    if (complete && r.loops >= 0 && r.TargetsAlive()) {
        Goto(r, r.FullDuration(), true);
        if (!r.alive) return;
    }
    MarkDead(r, true);
}

int TweenSystem::Kill(const Object& target, bool complete) {
    int n = 0;
    // Tweens made by the callbacks of the ones ended here are not part of the request.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *_records[_active[i]];
        if (!r.alive || r.nested || r.target != &target) continue;
        Kill(r, complete);
        ++n;
    }
    return n;
}

int TweenSystem::Rewind(const Object& target, bool includeDelay) {
    int n = 0;
    // Tweens made by the callbacks of the ones ended here are not part of the request.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *_records[_active[i]];
        if (!r.alive || r.nested || r.target != &target) continue;
        Rewind(r, includeDelay);
        ++n;
    }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    // Tweens made by the callbacks of the ones ended here are not part of the request.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *_records[_active[i]];
        if (!r.alive || r.nested) continue;
        Kill(r, complete);
        ++n;
    }
    return n;
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (std::uint32_t i : _active) {
        const TweenRecord& r = *_records[i];
        // The target test excludes tweens whose object was destroyed after the last pass and whose
        // records are still marked alive.
        if (r.alive && !r.nested && r.target == &target && r.TargetsAlive()) return true;
    }
    return false;
}

// A sequence counts as one, however many tweens it contains.
std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t i : _active) {
        const TweenRecord& r = *_records[i];
        if (r.alive && !r.nested && r.TargetsAlive()) ++n;
    }
    return n;
}

// ---------------------------------------------------------------- sequences

bool TweenSystem::Modifiable(TweenRecord& seq, const char* what) {
    if (seq.motion != TweenMotion::Sequence) {
        Log::Error(std::string("tween sequence: ") + what + " on a tween that is not a sequence");
        return false;
    }
    // Entries are fixed once the sequence has started, because Start sorts them and Sweep holds
    // references into the list while callbacks run. Rewinding does not reopen it, since started
    // stays set. Time above 0 also refuses a sequence still waiting out its delay.
    if (seq.started || seq.time > 0.0 || seq.nested) {
        Log::Error(std::string("tween sequence: ") + what +
                   " refused, the sequence has already started or is nested in another");
        return false;
    }
    return true;
}

// Places a child on the timeline and hands its playback to the sequence. Appending A (1 s) and B
// (2 s) puts them at 0 and 1 and makes the duration 3; joining C (0.5 s) puts it at 1, beside B,
// and the duration stays 3.
bool TweenSystem::Insert(TweenRecord& seq, TweenRecord& child, double time, bool join) {
    if (!Modifiable(seq, "adding a tween")) return false;
    if (&child == &seq || child.nested || child.started || child.time > 0.0) {
        Log::Error(
            "tween sequence: the tween added has started, is nested already or is the sequence itself");
        return false;
    }
    // Endless rounds cannot end inside a timeline: a nested tween plays one round of them.
    if (child.loops < 0) child.loops = 1;
    double at = join ? seq.lastInsertTime : (time < 0.0 ? seq.duration : time);
    child.nested = true;
    child.parent = seq.index;
    child.playing = true;
    SequenceItem item;
    item.time = at;
    item.child = child.index;
    seq.items.push_back(std::move(item));
    seq.lastInsertTime = at;
    // The child's delay and rounds are measured now, so they must be set before it is added; later
    // changes do not alter the sequence's length.
    seq.duration = static_cast<float>(std::max<double>(seq.duration, at + child.FullDuration()));
    return true;
}

// A negative time means the current end. lastInsertTime is left alone, so a Join after a callback
// still lines up with the tween added last.
bool TweenSystem::InsertCallback(TweenRecord& seq, double time, std::function<void()> fn) {
    if (!Modifiable(seq, "adding a callback")) return false;
    SequenceItem item;
    item.time = time < 0.0 ? seq.duration : time;
    item.callback = std::move(fn);
    // Read before the item is moved into the list; a callback beyond the end lengthens the
    // timeline so that playback reaches it.
    seq.duration = static_cast<float>(std::max<double>(seq.duration, item.time));
    seq.items.push_back(std::move(item));
    return true;
}

bool TweenSystem::AppendInterval(TweenRecord& seq, double seconds) {
    if (!Modifiable(seq, "adding an interval")) return false;
    // A negative interval counts as 0, so the timeline never gets shorter.
    seq.duration += static_cast<float>(std::max(0.0, seconds));
    return true;
}

}  // namespace engine
