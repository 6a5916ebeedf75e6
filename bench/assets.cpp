// Scene loading cost: a generated level file of N objects (template instances and plain props
// with fields and references) is loaded additively and closed again. The counters give the load
// time and its share of a 0.2 s scene transition.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

// Generates a small asset folder, points the asset database at it and times how long one level
// takes to become live objects. The two component types exist to be filled from that JSON: their
// registered names and fields must match the keys WriteAssets writes. Each timed load is undone
// with the timer paused, so the next one starts from a closed scene. The folder is removed at the
// end.
enum class PropKind { Crate, Barrel, Wall };

// The fields cover different kinds of value to read: a number, a vector, a colour, an enum by name
// and a reference to another object by path.
class BenchProp : public engine::Behaviour {
  public:
    float _mass = 1.0f;
    engine::Vec3 _size;
    engine::Rgba _tint;
    PropKind _kind = PropKind::Crate;
    engine::Ref<engine::SceneObject> _phase;
    static void RegisterType(engine::TypeRegistry& r) {
        r.AddEnum<PropKind>(
            "PropKind", {{"Crate", PropKind::Crate}, {"Barrel", PropKind::Barrel}, {"Wall", PropKind::Wall}});
        r.AddComponent<BenchProp>("BenchProp")
            .Field("_mass", &BenchProp::_mass)
            .Field("_size", &BenchProp::_size)
            .Field("_tint", &BenchProp::_tint)
            .Field("_kind", &BenchProp::_kind)
            .Field("_phase", &BenchProp::_phase);
    }
};
CATCHBACK_REGISTER_TYPE(BenchProp);

class BenchEnemy : public engine::Behaviour {
  public:
    // Set more than once during a load: this default, then 3 from the template, then 1 to 4 from
    // the instance's override.
    int _health = 1;
    float _actionInterval = 1.0f;
    engine::Ref<engine::Transform> _head;
    static void RegisterType(engine::TypeRegistry& r) {
        r.AddComponent<BenchEnemy>("BenchEnemy")
            .Field("_health", &BenchEnemy::_health)
            .Field("_actionInterval", &BenchEnemy::_actionInterval)
            .Field("_head", &BenchEnemy::_head);
    }
};
CATCHBACK_REGISTER_TYPE(BenchEnemy);

/// Writes a level of `objects` objects, half of them parts of 5-object enemy instances.
std::string WriteAssets(int objects) {
    namespace fs = std::filesystem;
    // The process id and object count keep parallel runs and the two sizes from writing into one
    // another's folder.
    fs::path dir = fs::temp_directory_path() /
                   ("catchback-bench-assets-" + std::to_string(::getpid()) + "-" + std::to_string(objects));
    // The folders must exist first: an ofstream does not create them, and a failed open would go
    // unnoticed here.
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "resources");
    std::ofstream(dir / "resources/SceneList.json") << R"({"type": "SceneList", "_scenes": ["Level"]})";
    std::ofstream(dir / "resources/TagsAndLayers.json")
        << R"({"type": "TagsAndLayers", "_tags": ["Untagged", "Enemy"], "_layers": [{"Name": "Default", "Number": 0}, {"Name": "Enemy", "Number": 12}]})";
    // One instance is five objects (Enemy, Body, Head, HandL, HandR), the 5 used in the counts
    // below.
    std::ofstream(dir / "templates/Enemy.template.json") << R"({
        "name": "Enemy", "tag": "Enemy", "layer": "Enemy",
        "components": [{"type": "BenchEnemy", "_health": 3, "_actionInterval": 1.5, "_head": "Body/Head"}],
        "children": [{"name": "Body", "children": [{"name": "Head"}, {"name": "HandL"}, {"name": "HandR"}]}]})";

    const int phases = 10;
    int enemies = objects / 2 / 5;  // half the objects are enemy parts
    // The level root and the phases count as objects too. For 300: 30 enemies make 150 parts,
    // leaving 300 - 1 - 10 - 150 = 139 props. A count as small as 20 gives -1, so no prop is
    // written and the total is 21.
    int props = objects - 1 - phases - enemies * 5;
    std::ostringstream s;
    s << "{\"objects\": [{\"name\": \"Level\", \"children\": [\n";
    for (int p = 0; p < phases; ++p) {
        s << (p ? ",\n" : "") << "{\"name\": \"Phase" << p << "\", \"children\": [";
        // Deals the enemies out in turn: with 30 of them, phase 0 gets 0, 10 and 20. The first one
        // in a phase has e below 10, which is how the comma is left out.
        for (int e = p; e < enemies; e += phases) {
            s << (e >= phases ? "," : "") << "\n  {\"template\": \"Enemy\", \"name\": \"Enemy" << e
              << "\", \"transform\": {\"position\": [" << e % 7 << ", 0, " << e % 11
              << "], \"rotation\": [0, " << e * 13 % 360
              << ", 0]}, \"overrides\": {\"\": {\"components\": {\"BenchEnemy\": {\"_health\": " << 1 + e % 4
              << "}}}}}";
        }
        s << "]}";
    }
    for (int i = 0; i < props; ++i) {
        // The leading comma is valid because the phases always come before the props in the same
        // array. Prop 13 stands at 13, 1, 13 with mass 4, is a Barrel and refers to Level/Phase3.
        s << ",\n{\"name\": \"Prop" << i << "\", \"transform\": {\"position\": [" << i % 17 << ", " << i % 3
          << ", " << i % 23
          << "], \"scale\": [1, 1, 1]}, \"components\": [{\"type\": \"BenchProp\", \"_mass\": " << 1 + i % 5
          << ", \"_size\": [1, 2, 1], \"_tint\": \"#80FF40\", \"_kind\": \""
          << (i % 3 == 0   ? "Crate"
              : i % 3 == 1 ? "Barrel"
                           : "Wall")
          << "\", \"_phase\": \"Level/Phase" << i % phases << "\"}]}";
    }
    s << "\n]}]}\n";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller loads it.
    std::ofstream(dir / "scenes/Level.scene.json") << s.str();
    return dir.string();
}

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::string dir = WriteAssets(objects);
    engine::Log::SetEchoToStderr(false);
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(dir);
    // Taken before the first load, so objects the engine already holds are not counted as built.
    std::size_t before = engine.ObjectCount();
    double seconds = 0.0;
    std::size_t built = 0;
    for (auto _ : state) {
        // A separate clock around the load alone feeds the counters, so they leave out the cost of
        // pausing and resuming the benchmark's timer.
        auto start = std::chrono::steady_clock::now();
        engine::Scene* scene = engine::SceneManager::LoadScene("Level", true);
        auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        if (!scene) {
            state.SkipWithError("the generated scene did not load");
            // Leaves the loop before the null scene is used, yet still reaches the folder's
            // removal below.
            break;
        }
        state.PauseTiming();
        // Must be read before the scene is closed; the last load's count is the one reported.
        built = engine.ObjectCount() - before;
        engine.CloseScene(*scene);
        engine.Step();  // frees what was destroyed
        state.ResumeTiming();
    }
    double perLoad = seconds / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(built);
    // The mean over all loads: 0.02 s per load gives 20 ms here and 10 percent in the share below.
    state.counters["load_ms"] = perLoad * 1000.0;
    state.counters["share_of_0.2s_%"] = perLoad / 0.2 * 100.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
