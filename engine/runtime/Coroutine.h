#pragma once

// The coroutine library. Emscripten's libc++ (version 13) still has it only as
// <experimental/coroutine>; its names are brought into std so that the code reads the same
// everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace engine {

/// Whether awaiting a child routine hands control straight to it and back ("symmetric
/// transfer"). That needs guaranteed tail calls, which WebAssembly has only with its tail-call
/// feature (missing in older phone browsers); there the routine awaiter uses plain calls.
#if defined(__EMSCRIPTEN__)
inline constexpr bool SYMMETRIC_TRANSFER = false;
#else
inline constexpr bool SYMMETRIC_TRANSFER = true;
#endif

}  // namespace engine
