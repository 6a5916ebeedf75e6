// The tween step with 5,000 running tweens: what one frame of tweening costs against the
// 16.7 ms budget of a 60 fps frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
constexpr int TWEEN_COUNT = 5000;
constexpr double FRAME_BUDGET_SECONDS = 1.0 / 60.0;

struct Meter : Component {
    float value = 0.0f;
};

// The mix the game runs: mostly moves, rotations and scales, some paths, punches, value tweens
// and jump sequences. Every tween loops forever so the count stays at 5,000.
void MakeTweens(std::vector<Transform*>& transforms, Meter& meter) {
    const Vec3 loop[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        Transform& t = *transforms[static_cast<std::size_t>(i)];
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
                Tweens::Move(t, {1, 2, 3}, 0.7f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 3:
                Tweens::RotateLocal(t, Vec3{0, 360, 0}, 2.0f, RotateMode::FullTurn).SetLoops(-1);
                break;
            case 4:
                Tweens::Rotate(t, Vec3{30, 60, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 5:
                Tweens::ScaleLocal(t, 2.0f, 0.4f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 6:
                Tweens::Path(t, loop, 1.0f, PathType::CatmullRom, true, 10).SetLoops(-1);
                break;
            case 7:
                Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f).SetLoops(-1);
                break;
            case 8:
                Tweens::To(
                    meter, [&meter] { return meter.value; }, [&meter](float v) { meter.value = v; }, 5.0f,
                    1.0f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 9:
                Tweens::Sequence(t)
                    .Append(Tweens::Jump(t, {2, 0, 0}, 1.0f, 1, 0.6f).SetEase(Ease::Linear))
                    .Join(Tweens::ScaleLocal(t, 1.5f, 0.3f))
                    .SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
}

struct Scene5000 {
    Engine engine;
    std::vector<Transform*> transforms;
    Scene5000() {
        for (int i = 0; i < TWEEN_COUNT; ++i)
            transforms.push_back(&SceneObject::Create("t").GetTransform());
        auto& meter = SceneObject::Create("meter").AddComponent<Meter>();
        MakeTweens(transforms, meter);
        engine.RunFrames(10);  // past every start
    }
};

void ReportBudgetShare(benchmark::State& state) {
    // kInvert of an iteration-invariant rate gives seconds per iteration / value: the share in %.
    state.counters["budget_%"] =
        benchmark::Counter(FRAME_BUDGET_SECONDS / 100.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

// The tween step alone, as the frame loop calls it.
static void BM_TweenStep5000(benchmark::State& state) {
    Scene5000 scene;
    TweenSystem& tweens = scene.engine.GetSystem<TweenSystem>();
    for (auto _ : state)
        tweens.OnAfterUpdate();
    state.SetItemsProcessed(state.iterations() * TWEEN_COUNT);
    ReportBudgetShare(state);
}
BENCHMARK(BM_TweenStep5000)->Unit(benchmark::kMicrosecond);

// A whole headless frame around it (5,001 objects, no other components).
static void BM_Frame5000Tweens(benchmark::State& state) {
    Scene5000 scene;
    for (auto _ : state)
        scene.engine.Step(1.0f / 60.0f);
    ReportBudgetShare(state);
}
BENCHMARK(BM_Frame5000Tweens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
