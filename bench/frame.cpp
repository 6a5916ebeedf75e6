// One frame of the engine loop with 10,000 updating objects and 10,000 running routines.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override {
        angle += 90.0f * engine::Time::DeltaTime();
        GetTransform().SetLocalRotation(engine::Quat::Euler(0, angle, 0));
    }
};

engine::Routine Ticker(int& counter) {
    for (;;) {
        co_await engine::NextFrame();
        ++counter;
    }
}
}  // namespace

static void BM_Frame10kObjects10kRoutines(benchmark::State& state) {
    engine::Engine engine;
    int ticks = 0;
    for (int i = 0; i < 10000; ++i) {
        auto& o = engine::SceneObject::Create("spinner");
        auto& s = o.AddComponent<Spinner>();
        s.StartRoutine(Ticker(ticks));
    }
    engine.RunFrames(3);  // warm up: starts, merges, vectors at their steady size
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_Frame10kObjects10kRoutines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
