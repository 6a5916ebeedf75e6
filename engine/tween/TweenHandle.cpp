/*
 * Turns calls on a handle into work on the record behind it. Record() looks the index and
 * generation up in the system anew on every call, so a handle whose system or tween is gone gets
 * nullptr and the call has no effect. Playback control goes on to TweenSystem, while the Apply
 * functions write the settings straight into the record.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/runtime/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenRecord* TweenHandle::Record() const {
    TweenSystem* s = System();
    return s ? s->Find(_index, _generation) : nullptr;
}

// The target test matters between updates: a destroyed target makes the tween inactive at once,
// although its record is only marked dead in the next pass.
bool TweenHandle::IsActive() const {
    TweenRecord* r = Record();
    return r && r->TargetsAlive();
}

bool TweenHandle::IsPlaying() const {
    TweenRecord* r = Record();
    if (!r || !r->TargetsAlive()) return false;
    // A nested tween plays when its outermost sequence does.
    while (r->nested)
        r = System()->ParentOf(*r);
    return r->playing && !r->completed;
}

bool TweenHandle::IsComplete() const {
    TweenRecord* r = Record();
    return r && r->completed;
}

void TweenHandle::Play() {
    if (TweenRecord* r = Record()) System()->Play(*r);
}

void TweenHandle::Pause() {
    if (TweenRecord* r = Record()) System()->Pause(*r);
}

void TweenHandle::TogglePause() {
    if (TweenRecord* r = Record()) {
        if (r->playing)
            System()->Pause(*r);
        else
            System()->Play(*r);
    }
}

void TweenHandle::Restart(bool includeDelay) {
    if (TweenRecord* r = Record()) System()->Restart(*r, includeDelay);
}

void TweenHandle::Rewind(bool includeDelay) {
    if (TweenRecord* r = Record()) System()->Rewind(*r, includeDelay);
}

void TweenHandle::Complete() {
    if (TweenRecord* r = Record()) System()->Complete(*r);
}

// A nested tween is refused here, since its sequence still lists it as a timeline entry.
void TweenHandle::Kill(bool complete) {
    TweenRecord* r = Record();
    if (!r) return;
    if (r->nested) {
        Log::Warning("a tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    System()->Kill(*r, complete);
}

float TweenHandle::Elapsed() const {
    TweenRecord* r = Record();
    if (!r) return 0.0f;
    // The record's clock includes the delay: time 2.0 with a delay of 0.5 gives 1.5, and a tween
    // still waiting gives 0.
    double e = r->time - r->delay;
    return e > 0.0 ? static_cast<float>(e) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenRecord* r = Record();
    if (!r) return 0.0f;
    if (!includeLoops) return r->duration;
    // The delay is left out: 3 rounds of 2 s give 6.
    return r->loops < 0 ? -1.0f : r->duration * static_cast<float>(r->loops);
}

int TweenHandle::CompletedLoops() const {
    TweenRecord* r = Record();
    return r ? r->completedLoops : 0;
}

TweenAwaiter TweenHandle::operator co_await() const {
    TweenAwaiter a;
    a.kind = WaitKind::Until;
    a.ready = !IsActive() || IsComplete();
    // The predicate keeps its own copy of the handle, because it is tested later, when the awaited
    // handle may be gone.
    TweenHandle self = *this;
    a.predicate = [self] { return !self.IsActive() || self.IsComplete(); };
    return a;
}

bool TweenHandle::operator==(const TweenHandle& other) const {
    TweenRecord* a = Record();
    TweenRecord* b = other.Record();
    return a == b;
}

void TweenHandle::ApplyEase(Ease ease, float overshoot) {
    if (TweenRecord* r = Record()) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
}

void TweenHandle::ApplyDelay(float seconds) {
    if (TweenRecord* r = Record()) r->delay = seconds > 0.0f ? seconds : 0.0f;
}

void TweenHandle::ApplyLoops(int loops, LoopType type) {
    if (TweenRecord* r = Record()) {
        // Any negative count is stored as -1 (endless) and 0 becomes 1, so the stored count is
        // never 0.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
}

void TweenHandle::ApplyUnscaled(bool unscaled) {
    if (TweenRecord* r = Record()) r->unscaled = unscaled;
}

void TweenHandle::ApplyRelative(bool relative) {
    if (TweenRecord* r = Record()) r->relative = relative;
}

void TweenHandle::ApplyAutoKill(bool autoKill) {
    if (TweenRecord* r = Record()) r->autoKill = autoKill;
}

void TweenHandle::ApplyLink(Object& owner) {
    // Holds the life block, not the object, so the owner's destruction can be seen later; a second
    // call replaces the first link.
    if (TweenRecord* r = Record()) r->ownerLife = owner.Life();
}

void TweenHandle::ApplyOnStart(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onStart = std::move(fn);
}

void TweenHandle::ApplyOnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(fn);
}

void TweenHandle::ApplyOnComplete(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(fn);
}

void TweenHandle::ApplyOnKill(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onKill = std::move(fn);
}

}  // namespace engine
