#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/runtime/Coroutine.h"

namespace engine {

class Component;

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, FixedUpdate };

/// The scheduler's record of one started routine (the root coroutine and the children it awaits).
struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::uint64_t waitFrame = 0;
    std::uint64_t waitFixedStep = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

/// A C++20 coroutine run by the engine. It does nothing until a component starts it with
/// StartRoutine; awaiting another Routine runs it as a child that ends with its parent.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        bool startingInline = false;  // see Routine::await_suspend
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            auto await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if constexpr (SYMMETRIC_TRANSFER) {
                    std::coroutine_handle<> next = p.continuation;
                    return next ? next : std::noop_coroutine();
                } else {
                    // A plain call resumes the parent, unless the child ended while it was still
                    // being started inside the parent's co_await, which then simply goes on.
                    if (!p.startingInline && p.continuation)
                        p.continuation.resume();  // may destroy this frame: nothing of it is used after
                }
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    /// Whether this holds a coroutine that has not been handed to the scheduler.
    bool Valid() const { return static_cast<bool>(_handle); }
    /// Hands the coroutine over (used by the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    auto await_suspend(std::coroutine_handle<> parent) noexcept {
        promise_type& p = _handle.promise();
        p.continuation = parent;
        if constexpr (SYMMETRIC_TRANSFER) {
            return std::coroutine_handle<>(_handle);
        } else {
            p.startingInline = true;
            _handle.resume();
            p.startingInline = false;
            return !_handle.done();  // finished already: the parent goes on without a resume
        }
    }
    void await_resume() {
        if (_handle && _handle.promise().exception) std::rethrow_exception(_handle.promise().exception);
    }

  private:
    Handle _handle;
};

namespace detail {
/// Records the running routine's wait; throws when awaited outside a routine.
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> predicate);
}  // namespace detail

/// Base of the simple awaitables: suspends the routine until the scheduler's condition holds.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendCurrent(h, kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (stops while the time scale is 0); resumes on a later frame.
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
/// Waits `seconds` of unscaled time.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
/// Resumes in the next frame's routine step.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
/// Resumes in the first later frame in which `predicate` is true.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0.0, std::move(predicate)};
}
/// Resumes after the next fixed step (none while the time scale is 0).
inline WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedUpdate, 0.0, {}};
}

}  // namespace engine
