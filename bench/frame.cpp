// One frame of the engine loop with 10,000 updating objects and 10,000 running routines.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace {
// Measures whole engine steps while every object turns itself in Update and also carries a routine
// that waits for the next frame, bumps a shared counter and waits again. The counter is a local of
// the benchmark held by reference in the coroutines, so it must stay alive for as long as frames
// are run.
struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override {
        angle += 90.0f * engine::Time::DeltaTime();
        GetTransform().SetLocalRotation(engine::Quat::Euler(0, angle, 0));
    }
};

engine::Routine Ticker(int& counter) {
    // Never finishes, so the number of running routines stays level throughout the timing.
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
    long before = allocations::Count();
    long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    // Converted before dividing, so 5 allocations over 10 frames give 0.5, not 0.
    state.counters["allocs_per_frame"] = double(allocations::Count() - before) / double(frames);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_Frame10kObjects10kRoutines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
