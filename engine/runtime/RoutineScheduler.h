#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

class Engine;
struct LifeBlock;

/// Runs an engine's routines and named delayed calls. It keeps one RoutineTask per started
/// routine (the root coroutine and its innermost suspended child) in start order, and the
/// pending named calls in scheduling order. The engine owns it and drives it from the frame:
/// routines waiting for a fixed step after each fixed step, the others and then the named calls
/// after Update.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(Engine& engine) : _engine(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by `owner` and runs it up to its first wait; refused (empty
    /// handle, error logged) when the owner's object is inactive or destroyed.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops a routine and its children; one running right now ends when it next suspends.
    void Stop(std::uint64_t id);
    /// Stops every routine the component owns.
    void StopAll(Component& owner);
    bool IsRunning(std::uint64_t id) const;
    /// Routines started and not yet finished.
    std::size_t RunningCount() const;
    /// The routine being resumed right now, or nullptr (the awaitables record their wait on it).
    RoutineTask* RunningTask() const { return _runningTask; }
    /// Resumes every routine whose wait is over, in start order: in the fixed pass those waiting
    /// for a fixed step, otherwise the others.
    void RunRoutines(bool fixedPass);

    /// Schedules a named call `delay` seconds of game time from now.
    void Invoke(Component& owner, std::string name, float delay, std::function<void()> action);
    /// Cancels the owner's pending named calls of that name, or all of them.
    void CancelInvoke(Component& owner, std::string_view name, bool all);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    /// Runs the named calls that are due, in scheduling order; calls scheduled meanwhile wait.
    void RunInvokes();

    /// Ends every routine without running it further and forgets every named call.
    void Clear();

  private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);

    struct InvokeEntry {
        Component* owner;
        std::shared_ptr<LifeBlock> life;
        std::string name;
        double due;
        std::uint64_t frame;
        std::function<void()> action;
        bool cancelled;
    };

    Engine& _engine;
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    RoutineTask* _runningTask = nullptr;
    std::uint64_t _nextTaskId = 1;
    bool _tasksDirty = false;
    std::vector<InvokeEntry> _invokes;
    std::vector<InvokeEntry> _invokesAdded;  // scheduled while the due calls run
    bool _runningInvokes = false;
};

}  // namespace engine
