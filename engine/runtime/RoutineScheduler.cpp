/*
 * Runs coroutines and delayed named calls on behalf of components. Start resumes a routine at
 * once, up to its first wait; SuspendCurrent records that wait in the running task, and
 * RunRoutines later resumes the tasks whose condition holds, with fixedPass selecting which waits
 * a pass looks at. Finished tasks and used-up calls are first marked and then erased after the
 * loops, because a resumed routine or an action can call back into the scheduler.
 */
#include "engine/runtime/RoutineScheduler.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Waits and named calls compare times with this slack (seconds), so that 30 frames of 1/60 s
// make 0.5 s.
constexpr double WAIT_TOLERANCE = 1e-6;
}  // namespace

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> predicate) {
    if (!Engine::HasCurrent() || !Engine::Current().RunningTask())
        throw std::logic_error("a wait was awaited outside a running routine");
    Engine& e = Engine::Current();
    RoutineTask& t = *e.RunningTask();
    // h may belong to a child coroutine: keeping it as current lets Resume continue the innermost
    // one directly, and the child's end then continues its parent.
    t.current = h;
    t.wait = kind;
    // These counts are later compared with a strict greater-than, so even a wait of 0 seconds
    // lasts until a later frame.
    t.waitFrame = e.FrameCount();
    t.waitFixedStep = e.FixedStepCount();
    if (kind == WaitKind::GameSeconds) t.until = e.GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) t.until = e.UnscaledTime() + seconds;
    t.predicate = std::move(predicate);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& t : _tasks)
        if (!t->done && t->root) {
            t->done = true;
            t->root.destroy();
        }
    _tasks.clear();
    _invokes.clear();
    _invokesAdded.clear();
}

// ---------------------------------------------------------------- routines

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    // On refusal the routine parameter still owns its coroutine and destroys it on return.
    if (owner._destroyed || !owner._object || owner._object->_destroyed ||
        !owner._object->_activeInHierarchy) {
        Log::Error("a routine cannot start on '" +
                   (owner._object ? owner._object->Name() : std::string("?")) +
                   "': the object is inactive or destroyed");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    RoutineTask& t = *task;
    t.id = _nextTaskId++;
    t.owner = &owner;
    Routine::Handle h = routine.Release();
    t.root = h;
    t.current = h;
    _tasks.push_back(std::move(task));
    owner._routines.push_back(&t);
    std::uint64_t id = t.id;
    Resume(t);
    return {id};
}

void RoutineScheduler::Resume(RoutineTask& t) {
    // Resumes nest when a routine starts another one, so the outer task has to become the running
    // one again before it records its own next wait.
    RoutineTask* previous = _runningTask;
    _runningTask = &t;
    t.running = true;
    t.wait = WaitKind::None;
    t.current.resume();
    t.running = false;
    _runningTask = previous;
    auto root = Routine::Handle::from_address(t.root.address());
    if (root.done()) {
        // The exception lives in the promise, inside the frame that Finish destroys, so it is
        // reported first.
        if (root.promise().exception) _engine.ReportException(t.owner, "routine", root.promise().exception);
        Finish(t);
    } else if (t.cancelled) {
        // Stop was called while the body ran; only now that it is suspended can its frame be
        // destroyed.
        Finish(t);
    }
}

void RoutineScheduler::Finish(RoutineTask& t) {
    if (t.done) return;
    t.done = true;
    t.predicate = nullptr;
    if (t.owner) std::erase(t.owner->_routines, &t);
    if (t.root) {
        auto h = t.root;
        t.root = {};
        h.destroy();
    }
    // The record stays in _tasks until RunRoutines sweeps it, so pointers held by the loops stay
    // valid.
    _tasksDirty = true;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (auto& t : _tasks)
        if (t->id == id && !t->done) {
            if (t->running)
                t->cancelled = true;
            else
                Finish(*t);
            return;
        }
}

void RoutineScheduler::StopAll(Component& owner) {
    auto tasks = owner._routines;  // Finish edits the owner's list
    for (RoutineTask* t : tasks) {
        if (t->done) continue;
        if (t->running)
            t->cancelled = true;
        else
            Finish(*t);
    }
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    for (auto& t : _tasks)
        if (t->id == id) return !t->done && !t->cancelled;
    return false;
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (auto& t : _tasks)
        if (!t->done) ++n;
    return n;
}

void RoutineScheduler::RunRoutines(bool fixedPass) {
    // Goes by index because a resumed routine may start others and grow _tasks. Those are visited
    // in this pass too, but their fresh waits fail the strict count test.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i].get();
        if (t->done || t->running || t->cancelled) continue;
        bool ready = false;
        switch (t->wait) {
            case WaitKind::FixedUpdate:
                ready = fixedPass && _engine._fixedStepCount > t->waitFixedStep;
                break;
            case WaitKind::NextFrame:
                ready = !fixedPass && _engine._frameCount > t->waitFrame;
                break;
            case WaitKind::GameSeconds:
                // A 0.5 s wait begun at 2.0 has until at 2.5 and resumes in the first later frame
                // whose time is at least 2.499999.
                ready = !fixedPass && _engine._frameCount > t->waitFrame &&
                        _engine._time + WAIT_TOLERANCE >= t->until;
                break;
            case WaitKind::RealSeconds:
                ready = !fixedPass && _engine._frameCount > t->waitFrame &&
                        _engine._unscaledTime + WAIT_TOLERANCE >= t->until;
                break;
            case WaitKind::Until:
                if (!fixedPass && _engine._frameCount > t->waitFrame) {
                    try {
                        ready = t->predicate && t->predicate();
                    } catch (...) {
                        _engine.ReportException(t->owner, "routine wait", std::current_exception());
                        Finish(*t);
                        continue;
                    }
                }
                break;
            // A coroutine that suspended without recording a wait is not resumed by this loop.
            case WaitKind::None:
                break;
        }
        if (ready) Resume(*t);
    }
    if (_tasksDirty) {
        std::erase_if(_tasks, [](auto& t) { return t->done; });
        _tasksDirty = false;
    }
}

// ---------------------------------------------------------------- named calls

void RoutineScheduler::Invoke(Component& owner, std::string name, float delay, std::function<void()> action) {
    if (owner._destroyed) return;
    // The current frame is stored too, so a delay of 0 still waits for a later frame.
    InvokeEntry e{
        &owner, owner.Life(), std::move(name), _engine._time + delay, _engine._frameCount, std::move(action),
        false};
    (_runningInvokes ? _invokesAdded : _invokes).push_back(std::move(e));
}

void RoutineScheduler::CancelInvoke(Component& owner, std::string_view name, bool all) {
    // Only marks entries, so an action may cancel calls while RunInvokes walks the list.
    auto cancel = [&](std::vector<InvokeEntry>& list) {
        for (auto& e : list)
            if (e.owner == &owner && (all || e.name == name)) e.cancelled = true;
    };
    cancel(_invokes);
    cancel(_invokesAdded);
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto* list : {&_invokes, &_invokesAdded})
        for (auto& e : *list)
            if (!e.cancelled && e.owner == &owner && e.life->object && e.name == name) return true;
    return false;
}

void RoutineScheduler::RunInvokes() {
    if (_invokes.empty()) return;
    // While this is set, Invoke queues into _invokesAdded, so _invokes does not grow and e stays
    // valid as actions add calls.
    _runningInvokes = true;
    bool any = false;
    for (std::size_t i = 0; i < _invokes.size(); ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.cancelled) {
            any = true;
            continue;
        }
        // Checked before the owner is used, as an entry can outlast its component.
        if (!e.life->object) {
            e.cancelled = true;
            any = true;
            continue;
        }
        if (_engine._frameCount > e.frame && _engine._time + WAIT_TOLERANCE >= e.due) {
            // Marked before the action runs, so IsInvoking no longer counts this call and the
            // action can queue the same name again.
            e.cancelled = true;
            any = true;
            auto action = std::move(e.action);
            Component* owner = e.owner;
            _engine.Guard(owner, "Invoke", [&] { action(); });
        }
    }
    _runningInvokes = false;
    if (any) std::erase_if(_invokes, [](auto& e) { return e.cancelled; });
    for (auto& e : _invokesAdded)
        _invokes.push_back(std::move(e));
    _invokesAdded.clear();
}

}  // namespace engine
