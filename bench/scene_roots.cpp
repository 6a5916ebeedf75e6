// Scenes with very many root objects: closing one made by code, and loading and closing one from
// a content file (the loader makes each object a root first, then parents it).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time since `start`, in seconds. The steady clock never runs backwards, so a change of the
// system time cannot distort the sums.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Makes `roots` root objects in a fresh scene and closes it again.
void BM_CloseSceneOfRoots(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    engine::Engine engine;
    // Making and closing are summed by hand because the framework's own time covers the whole loop
    // body, the step that frees objects included.
    double makeSeconds = 0.0, closeSeconds = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        engine::Scene& scene = engine.CreateScene("Roots");
        for (int i = 0; i < roots; ++i)
            engine::SceneObject::Create("Root", &scene);
        makeSeconds += Seconds(start);
        start = Clock::now();
        engine.CloseScene(scene);
        closeSeconds += Seconds(start);
        engine.Step();  // frees what was destroyed
    }
    // The sums cover the whole run, so they are divided by the iterations: 0.5 s over 10
    // iterations reports 50 ms.
    double n = static_cast<double>(state.iterations());
    state.counters["make_ms"] = makeSeconds / n * 1000.0;
    state.counters["close_ms"] = closeSeconds / n * 1000.0;
}
// The two sizes are a factor of ten apart: linear work takes about ten times as long at the larger
// one, quadratic work about a hundred times.
BENCHMARK(BM_CloseSceneOfRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// A scene file of `roots` root objects with one child each.
std::string WriteRootsScene(int roots) {
    namespace fs = std::filesystem;
    // The process id and the root count keep runs at the same time, and the two sizes, out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() /
                   ("catchback-bench-roots-" + std::to_string(::getpid()) + "-" + std::to_string(roots));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "resources");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(dir / "resources/SceneList.json") << R"({"type": "SceneList", "_scenes": ["Roots"]})";
    std::ostringstream s;
    s << "{\"objects\": [\n";
    // The comma goes before every object but the first, which leaves no trailing comma to break
    // the JSON. The remainders vary the positions: root 40 stands at x 6, z 17.
    for (int i = 0; i < roots; ++i)
        s << (i ? ",\n" : "") << "{\"name\": \"Root" << i << "\", \"transform\": {\"position\": [" << i % 17
          << ", 0, " << i % 23 << "]}, \"children\": [{\"name\": \"Part\"}]}";
    s << "\n]}\n";
    std::ofstream(dir / "scenes/Roots.scene.json") << s.str();
    return dir.string();
}

void BM_LoadSceneOfRoots(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    // Written once before the timed loop, so generating the file counts in no measurement.
    std::string dir = WriteRootsScene(roots);
    engine::Log::SetEchoToStderr(false);
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(dir);
    double loadSeconds = 0.0, closeSeconds = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        engine::Scene* scene = engine::SceneManager::LoadScene("Roots", true);
        loadSeconds += Seconds(start);
        // The children must not count as roots: a load that left them unparented would give twice
        // the number and stop the run here.
        if (!scene || scene->RootObjects().size() != static_cast<std::size_t>(roots)) {
            state.SkipWithError("the generated scene did not load");
            break;
        }
        start = Clock::now();
        engine.CloseScene(*scene);
        closeSeconds += Seconds(start);
        engine.Step();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadSeconds / n * 1000.0;
    state.counters["close_ms"] = closeSeconds / n * 1000.0;
    // A failed load leaves the loop with break rather than return, so the generated folder is
    // removed in that case too.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneOfRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
