#pragma once

#include <memory>

namespace engine {

/// The progress of an asynchronous scene load or unload; completion comes on a later frame.
class AsyncOperation {
  public:
    /// The shared state the scene manager finishes.
    struct State {
        bool done = false;
        bool succeeded = false;
    };

    /// An operation that has not finished.
    AsyncOperation() : _state(std::make_shared<State>()) {}
    /// A view of a shared state.
    explicit AsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    /// Whether the operation has finished (successfully or not).
    bool IsDone() const { return _state->done; }
    /// Whether it finished and did what was asked.
    bool Succeeded() const { return _state->done && _state->succeeded; }
    /// The state shared with the scene manager.
    const std::shared_ptr<State>& GetState() const { return _state; }

  private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
