// One rendered frame off screen (540 x 960, Mesa's CPU rasteriser here): 500 lit objects of
// mixed shapes on a ground under fog and sky and 2,000 live particles in four effects. The
// arguments: whether every object casts a shadow from the sun, and the samples per pixel (4 for
// smooth edges, 1 without); 0/1 is the frame as it was before shadows and smooth edges. Reports
// the time of a whole frame (drawn to the end) and the heap allocations per frame once the
// scene has settled.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

void BuildScene(bool shadows) {
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 16, -15});
    cam.GetTransform().LookAt(Vec3(0, 0, 22));
    cam.AddComponent<Camera>().SetFarClipPlane(300);
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>().SetShadowStrength(shadows ? 1.0f : 0.0f);

    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder};
    std::shared_ptr<Material> mats[4];
    for (int i = 0; i < 4; ++i)
        mats[i] = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.3f + 0.2f * i, 0.8f - 0.15f * i, 0.4f));
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = SceneObject::Create("Obj");
        // 10 across and 50 deep, so the whole field fits the portrait view.
        float x = static_cast<float>(i % 10) * 1.5f - 6.75f, z = static_cast<float>(i / 10) * 1.2f;
        o.GetTransform().SetPosition({x, 0.5f, z});
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(shapes[i % 4]);
        r.SetSharedMaterial(mats[(i / 4) % 4]);
    }
    for (int e = 0; e < 4; ++e) {
        SceneObject& fx = SceneObject::Create("Fx");
        fx.GetTransform().SetPosition({-4.5f + 3.0f * e, 2, 12});
        fx.GetTransform().SetEulerAngles({-90, 0, 0});
        ParticleSettings s;
        s.burst = 500;
        s.rate = 0;
        s.maxParticles = 500;
        s.lifetimeMin = s.lifetimeMax = 1e6f;  // keep exactly 2,000 alive
        s.speedMin = 2.0f;
        s.speedMax = 5.0f;
        s.drag = 1.5f;
        s.spreadAngle = 60;
        s.startSize = 0.3f;
        s.endSize = 0.3f;
        s.startColor = s.endColor = Rgba(1, 0.8f, 0.3f, 0.8f);
        s.additive = e % 2 == 0;
        fx.AddComponent<ParticleEffect>().SetSettings(s);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    const bool shadows = state.range(0) != 0;
    const int samples = static_cast<int>(state.range(1));
    WindowSettings ws;
    ws.width = 540;
    ws.height = 960;
    ws.offscreen = true;
    ws.samples = samples > 1 ? samples : 0;
    std::string error;
    auto window = Window::Open(ws, error);
    if (!window) {
        state.SkipWithError(("no off-screen GL context: " + error).c_str());
        return;
    }
    Engine engine;
    const int samplesBefore = RenderSettings::AntiAliasing();
    RenderSettings::SetAntiAliasing(samples);
    BuildScene(shadows);
    for (int i = 0; i < 60; ++i) {  // let the particles spread into clouds
        engine.Step();
        window->SwapBuffers();
    }
    if (const char* png = std::getenv("CATCHBACK_BENCH_PNG")) {  // to look at what is measured
        engine.Step();
        std::vector<std::uint8_t> px;
        window->ReadPixels(px);
        WritePng(png, window->Width(), window->Height(), px);
    }
    long allocations = 0;
    for (auto _ : state) {
        long before = allocations::Count();
        engine.Step();
        // Off screen this also waits until the frame is drawn, so the time is the whole frame's
        // and not just the queuing of its commands.
        window->SwapBuffers();
        allocations += allocations::Count() - before;
    }
    const RenderStats& stats = engine.GetSystem<RenderSystem>().Stats();
    // Every object is in view: 500 objects + the sky + 4 effects; the objects within the shadow
    // distance are drawn into the shadow map as well.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["particles"] = stats.particles;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    RenderSettings::SetAntiAliasing(samplesBefore);
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"shadows", "samples"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
