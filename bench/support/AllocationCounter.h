#pragma once

// Counts heap allocations so a benchmark can report how many one frame makes. Include it in
// exactly one .cpp of a benchmark program: it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long> g_allocations{0};
/// Allocations made since the program started.
inline long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace benchsupport

void* operator new(std::size_t n) {
    benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
