// The camera rig's per-frame work (four rigs following and aiming with damping, a brain in a
// blend, a running shake) and a navigation mesh build of an arena-sized level (40 x 60 floor,
// 60 props) at voxel sizes of 0.1, 0.15 (the default) and 0.2. Reports time and heap
// allocations per frame or per build.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/CameraBrain.h"
#include "engine/services/CameraImpulseShape.h"
#include "engine/services/CameraImpulseSource.h"
#include "engine/services/CameraRig.h"

using namespace engine;

namespace {

// Moves its object along a circle every frame, so the rigs always have a gap to close.
class Circler : public Behaviour {
  public:
    void Update() override {
        _angle += 0.02f;
        GetTransform().SetPosition({8 * std::cos(_angle), 0, 8 * std::sin(_angle)});
    }

  private:
    float _angle = 0;
};

void BM_CameraRigFrame(benchmark::State& state) {
    Engine engine;
    engine.GetSystem<AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
    SceneObject& body = SceneObject::Create("Body");
    body.AddComponent<Circler>();
    SceneObject& look = SceneObject::Create("Look");
    look.GetTransform().SetParent(&body.GetTransform(), false);
    look.GetTransform().SetLocalPosition({0, 1.5f, 10});
    CameraRig* rigs[4];
    for (int i = 0; i < 4; ++i) {
        CameraRig& rig = SceneObject::Create("Rig").AddComponent<CameraRig>();
        rig.SetFollow(&body.GetTransform());
        rig.SetLookAt(&look.GetTransform());
        rig.SetFollowOffset({0, 1.6f, -0.5f * i});
        rig.SetFollowDamping(0.3f);
        rig.SetLookAtDamping(0.2f);
        rig.SetPriority(10 + i);
        rigs[i] = &rig;
    }
    CameraBrain& brain = SceneObject::Create("Main Camera").AddComponent<CameraBrain>();
    brain.SetDefaultBlend(1e6f);  // a blend that never ends
    CameraImpulseSource& source = rigs[0]->GetSceneObject().AddComponent<CameraImpulseSource>();
    source.SetShape(Resources::Load<CameraImpulseShape>("CameraImpulses/Rumble"));
    engine.RunFrames(2);
    rigs[3]->SetEnabled(false);  // the brain now blends from rig 3 to rig 2
    engine.RunFrames(2);
    long allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) source.GenerateImpulse();  // about one shake running at all times
        long before = allocations::Count();
        engine.Step();
        allocations += allocations::Count() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CameraRigFrame)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    Engine engine;
    SceneObject& level = SceneObject::Create("Level");
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
    NavBuildSettings settings;
    settings.voxelSize = static_cast<float>(state.range(0)) / 1000.0f;  // the argument is in mm
    surface.SetSettings(settings);
    auto box = [&](Vec3 centre, Vec3 size) {
        SceneObject& o = SceneObject::Create("Box");
        o.GetTransform().SetParent(&level.GetTransform(), false);
        o.GetTransform().SetPosition(centre);
        o.AddComponent<BoxCollider>().SetSize(size);
    };
    box({0, -0.5f, 25}, {40, 1, 60});
    for (int i = 0; i < 60; ++i)
        box({-15.0f + static_cast<float>(i % 6) * 6.0f, 1, static_cast<float>(i / 6) * 5.5f},
            {1.0f + static_cast<float>(i % 3), 2, 1.5f});
    long allocations = 0;
    for (auto _ : state) {
        long before = allocations::Count();
        if (!surface.BuildNavMesh()) state.SkipWithError("the build failed");
        allocations += allocations::Count() - before;
    }
    state.counters["triangles"] = static_cast<double>(surface.Triangles().size() / 3);
    state.counters["allocs_per_build"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(150)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
