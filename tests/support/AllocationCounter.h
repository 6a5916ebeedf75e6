#pragma once

// Counts heap allocations so tests and benchmarks can hold a frame to "no allocation in steady
// state". Include it in exactly one .cpp of a program: it replaces the global operator new and
// delete. The sanitizers own operator new in their builds, so there nothing is counted and
// CATCHBACK_COUNTS_ALLOCATIONS is 0 (tests that need the count skip themselves).

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace allocations {
inline std::atomic<long> g_total{0};
/// Allocations made through operator new since the program started.
inline long Count() {
    return g_total.load(std::memory_order_relaxed);
}
/// Allocations made while `fn` ran.
template <class F>
long During(F&& fn) {
    long before = Count();
    fn();
    return Count() - before;
}
}  // namespace allocations

#if defined(__SANITIZE_ADDRESS__)
#define CATCHBACK_COUNTS_ALLOCATIONS 0
#else
#define CATCHBACK_COUNTS_ALLOCATIONS 1
void* operator new(std::size_t size) {
    allocations::g_total.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
