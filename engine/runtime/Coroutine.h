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

// Awaiting a child routine hands control straight to it and back ("symmetric transfer"). That
// needs guaranteed tail calls, which WebAssembly has only with its tail-call feature (missing in
// older phone browsers); there the routine awaiter uses plain calls instead.
#ifndef CATCHBACK_SYMMETRIC_TRANSFER
#if defined(__EMSCRIPTEN__)
#define CATCHBACK_SYMMETRIC_TRANSFER 0
#else
#define CATCHBACK_SYMMETRIC_TRANSFER 1
#endif
#endif
