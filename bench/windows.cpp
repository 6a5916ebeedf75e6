// Headless frames of the main scene (540 x 960, no window: the CPU side of a frame, the canvas
// layout and geometry included) while a window only waits, in the states the window tests use:
//   BM_Window/<state>   home, result (its animations over), defeat, reflect (the hint holding the
//                       game), bonus-home (the finger looping)
// The counter gives heap allocations per frame. CATCHBACK_BENCH_ASSETS=DIR plays another asset
// folder (an older checkout's, to compare), else the source tree's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

// The states the window tests check.
#include "tests/game/ui/WindowStates.cpp"

namespace {

void BM_Window(benchmark::State& state, const char* name) {
    engine::Log::SetEchoToStderr(false);
    std::string folder = (std::filesystem::temp_directory_path() / "catchback-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return state.SkipWithError("no data folder");
    engine::Application::SetPersistentDataPath(folder);
    {
        engine::Engine engine;
        const char* assets = std::getenv("CATCHBACK_BENCH_ASSETS");
        engine.GetSystem<engine::AssetDatabase>().SetRoot(
            assets ? assets : std::string(CATCHBACK_SOURCE_DIR) + "/assets");
        windowtest::WindowStates states(engine);
        if (!windowtest::ReachNamed(states, name)) state.SkipWithError("the state was not reached");
        states.Seconds(1.0f);
        long before = allocations::Count();
        for (auto _ : state)
            engine.Step(1.0f / 60.0f);
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocations::Count() - before) / state.iterations());
    }
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Window, home, "home");
BENCHMARK_CAPTURE(BM_Window, result, "result");
BENCHMARK_CAPTURE(BM_Window, defeat, "defeat");
BENCHMARK_CAPTURE(BM_Window, reflect, "reflect");
BENCHMARK_CAPTURE(BM_Window, bonus_home, "bonus-home");

BENCHMARK_MAIN();
