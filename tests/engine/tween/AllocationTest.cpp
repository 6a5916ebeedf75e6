// Holds the tween step to its promise: no allocation per frame once the pool is warm.

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
struct Meter : Component {
    float value = 0.0f;
    int whole = 0;
};

long AllocationsDuring(Engine& engine, int frames) {
    return allocations::During([&] { engine.RunFrames(frames); });
}
}  // namespace

TEST(TweenAllocations, RunningTweensAllocateNothingPerFrame) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    {
        // The counter sees allocations at all (so a zero below means something).
        std::vector<int>* probe = nullptr;
        // The probe is declared outside the lambda and freed after the count. The check asks for
        // at least one, not an exact number: a vector on the heap takes one allocation for itself
        // and usually another for its elements.
        long seen = allocations::During([&] { probe = new std::vector<int>(3); });
        delete probe;
        ASSERT_GE(seen, 1);
    }
    Engine engine;
    std::vector<Transform*> transforms;
    for (int i = 0; i < 40; ++i)
        transforms.push_back(&SceneObject::Create("t").GetTransform());
    auto& meter = SceneObject::Create("meter").AddComponent<Meter>();
    const Vec3 loop[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    // Each kind of tween gets its own block of eight transforms: with i = 7 they are 7, 15, 23, 31
    // and 39, which uses up the 40. The loop count of -1 keeps them running through the counted
    // frames.
    for (int i = 0; i < 8; ++i) {
        Tweens::Move(*transforms[i], {1, 2, 3}, 0.7f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Rotate(*transforms[8 + i], Vec3{0, 360, 0}, 2.0f, RotateMode::FullTurn).SetLoops(-1);
        Tweens::Path(*transforms[16 + i], loop, 1.0f, PathType::CatmullRom, true, 10).SetLoops(-1);
        Tweens::PunchScale(*transforms[24 + i], {0.2f, 0.2f, 0.2f}, 0.5f).SetLoops(-1);
        Tweens::Sequence(*transforms[32 + i])
            .Append(Tweens::Jump(*transforms[32 + i], {2, 0, 0}, 1.0f, 2, 0.6f))
            .Join(Tweens::ScaleLocal(*transforms[32 + i], 2.0f, 0.3f))
            .AppendCallback([] {})
            .SetLoops(-1, LoopType::Yoyo);
    }
    Tweens::To(
        meter, [&meter] { return meter.value; }, [&meter](float v) { meter.value = v; }, 5.0f, 1.0f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([&meter] { meter.whole = static_cast<int>(meter.value); });
    // Allocations made on the first frames fall outside the count, which is about steady running
    // only.
    engine.RunFrames(5);
    EXPECT_EQ(AllocationsDuring(engine, 240), 0);
}

TEST(TweenAllocations, StartingAndEndingTransformTweensReusesThePool) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    Engine engine;
    std::vector<Transform*> transforms;
    for (int i = 0; i < 20; ++i)
        transforms.push_back(&SceneObject::Create("t").GetTransform());
    auto churn = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            Transform& t = *transforms[static_cast<std::size_t>(f) % transforms.size()];
            // A transform comes round again every 20 frames. Killing what is left from its last
            // visit caps the live tweens at two per transform, so the pool's need stops growing.
            Tweens::Kill(t);
            Tweens::MoveLocal(t, {0, static_cast<float>(f % 7), 0}, 0.1f);
            Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.2f);
            engine.Step();
        }
    };
    // Three rounds over the 20 transforms warm the pool; the counted call then does six rounds of
    // the same mix, starting again from f = 0.
    churn(60);
    EXPECT_EQ(allocations::During([&] { churn(120); }), 0);
}
