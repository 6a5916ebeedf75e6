// Counts heap allocations made through operator new while a flag is up, to hold the tween step to
// its promise: no allocation per frame once the pool is warm.

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// The sanitizer owns operator new in its builds (and pairs it with its own delete), so the
// count is taken in the plain build only.
#if defined(__SANITIZE_ADDRESS__)
#define TWEEN_COUNT_ALLOCATIONS 0
#else
#define TWEEN_COUNT_ALLOCATIONS 1
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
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

using namespace engine;

namespace {
struct Meter : Component {
    float value = 0.0f;
    int whole = 0;
};

long AllocationsDuring(Engine& engine, int frames) {
    g_allocations = 0;
    g_counting = true;
    engine.RunFrames(frames);
    g_counting = false;
    return g_allocations;
}
}  // namespace

TEST(TweenAllocations, RunningTweensAllocateNothingPerFrame) {
    if (!TWEEN_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    {
        // The counter sees allocations at all (so a zero below means something).
        g_allocations = 0;
        g_counting = true;
        auto* probe = new std::vector<int>(3);
        g_counting = false;
        delete probe;
        ASSERT_GE(g_allocations, 1);
    }
    Engine engine;
    std::vector<Transform*> transforms;
    for (int i = 0; i < 40; ++i)
        transforms.push_back(&SceneObject::Create("t").GetTransform());
    auto& meter = SceneObject::Create("meter").AddComponent<Meter>();
    const Vec3 loop[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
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
    engine.RunFrames(5);
    EXPECT_EQ(AllocationsDuring(engine, 240), 0);
}

TEST(TweenAllocations, StartingAndEndingTransformTweensReusesThePool) {
    if (!TWEEN_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    Engine engine;
    std::vector<Transform*> transforms;
    for (int i = 0; i < 20; ++i)
        transforms.push_back(&SceneObject::Create("t").GetTransform());
    auto churn = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            Transform& t = *transforms[static_cast<std::size_t>(f) % transforms.size()];
            Tweens::Kill(t);
            Tweens::MoveLocal(t, {0, static_cast<float>(f % 7), 0}, 0.1f);
            Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.2f);
            engine.Step();
        }
    };
    churn(60);
    g_allocations = 0;
    g_counting = true;
    churn(120);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
}
