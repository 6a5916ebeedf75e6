#pragma once

#include <cstdint>
#include <memory>

#include "engine/runtime/Routine.h"

namespace engine {

class Scene;

/// The progress of an asynchronous scene load or unload; completion comes on a later frame.
/// It knows its scene, and a routine can wait for it: `Scene* scene = co_await load;`.
class AsyncOperation {
  public:
    /// The shared state the scene manager finishes.
    struct State {
        bool done = false;
        bool succeeded = false;
        /// The scene loaded or unloaded (0: none, the request was refused).
        std::uint64_t sceneHandle = 0;
    };

    /// What `co_await operation` suspends on: the routine resumes in the first routine step after
    /// the operation finished (at once when it already had, or was refused) and gets the loaded
    /// scene, or nullptr when the load failed or was refused (and for unloads).
    struct Awaiter : WaitAwaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        Scene* await_resume() const;
    };

    /// An operation that has not finished.
    AsyncOperation() : _state(std::make_shared<State>()) {}
    /// A view of a shared state.
    explicit AsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    /// Whether the operation has finished (successfully or not).
    bool IsDone() const { return _state->done; }
    /// Whether it finished and did what was asked.
    bool Succeeded() const { return _state->done && _state->succeeded; }
    /// The scene it loads or unloads, in the current engine, for as long as that scene is listed
    /// (at once for a load, which lists its scene when asked for); nullptr when refused or gone.
    Scene* GetScene() const;
    /// The state shared with the scene manager.
    const std::shared_ptr<State>& GetState() const { return _state; }

    /// Waits for the operation in a routine (see Awaiter).
    Awaiter operator co_await() const;

  private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
