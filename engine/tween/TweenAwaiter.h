#pragma once

#include "engine/runtime/Routine.h"

namespace engine {

/// What `co_await tween` suspends on: the routine resumes in the first routine step after the
/// tween completed or was killed (at once when it already had).
struct TweenAwaiter : WaitAwaiter {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
};

}  // namespace engine
