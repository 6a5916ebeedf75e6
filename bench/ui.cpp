// UI frames off screen (540 x 960, Mesa's CPU rasteriser here). Each frame is the whole engine
// step with its draw, finished with glFinish so the GPU work counts; the counters give the
// draw calls, heap allocations per frame and text layouts per frame.
//   BM_UiBoard*     200 elements, 100 rich-text labels on 100 rounded panels in ten nested
//                   canvas groups: a leaderboard covering ~80 % of the screen
//                   (Steady: nothing changes; CountUp: one label's number changes every frame;
//                   Fade: the outer group's alpha changes every frame, so all 200 rebuild)
//   BM_UiHud        the picture test's playing HUD (~25 elements, ~15 % of the screen)
//   BM_EmptyFrame   the same engine and window without a canvas
//   BM_UiBoardCpu*  the board without a window: layout, geometry and bookkeeping alone
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The HUD the picture test checks.
#include "tests/engine/ui/HudScene.cpp"

using namespace engine;

namespace {

struct Board {
    Canvas* canvas = nullptr;
    CanvasGroup* outer = nullptr;
    std::vector<Text*> labels;
};

Board BuildBoard() {
    Board h;
    RectTransform& root = RectTransform::Create("Canvas");
    root.GetSceneObject().AddComponent<CanvasScaler>();
    h.canvas = &root.GetSceneObject().AddComponent<Canvas>();
    RectTransform& window = RectTransform::Create("Window", &root);
    window.Stretch();
    h.outer = &window.GetSceneObject().AddComponent<CanvasGroup>();
    for (int g = 0; g < 10; ++g) {
        // Two columns of five boards, each a group of ten rows.
        RectTransform& board = RectTransform::Create("Board " + std::to_string(g), &window);
        board.SetAnchors(AnchorPreset::TopLeft);
        board.SetPivot({0, 1});
        board.SetAnchoredPosition({20.0f + 530.0f * (g % 2), -20.0f - 380.0f * (g / 2)});
        board.SetSizeDelta({510, 370});
        board.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.9f + 0.01f * g);
        for (int i = 0; i < 10; ++i) {
            RectTransform& row = RectTransform::Create("Row", &board);
            row.SetAnchors(AnchorPreset::StretchTop);
            row.SetPivot({0.5f, 1});
            row.SetAnchoredPosition({0, -37.0f * i});
            row.SetSizeDelta({0, 34});
            Image& panel = row.GetSceneObject().AddComponent<Image>();
            panel.SetColor(i % 2 ? Rgba(1.0f, 0.48f, 0.27f) : Rgba(0.18f, 0.77f, 1.0f));
            panel.SetCornerRadius(17);
            RectTransform& labelRect = RectTransform::Create("Label", &row);
            labelRect.Stretch(16, 0, 16, 0);
            Text& label = labelRect.GetSceneObject().AddComponent<Text>();
            label.SetFontSize(26);
            label.SetAlignment(TextAnchor::MiddleLeft);
            label.SetText("<b>Player " + std::to_string(g * 10 + i) + "</b>  <color=#ffe14d>+" +
                          std::to_string(100 * (i + 1)) + "</color> XP");
            h.labels.push_back(&label);
        }
    }
    return h;
}

std::uint64_t Layouts(const std::vector<Text*>& labels) {
    std::uint64_t n = 0;
    for (const Text* t : labels)
        n += t->LayoutCount();
    return n;
}

enum class Scene { Board, Hud, Empty };
enum class Change { None, CountUp, Fade };

void Run(benchmark::State& state, Scene scene, Change change, bool window) {
    std::unique_ptr<Window> win;
    if (window) {
        WindowSettings ws;
        ws.width = 540;
        ws.height = 960;
        ws.offscreen = true;
        std::string error;
        win = Window::Open(ws, error);
        if (!win) {
            state.SkipWithError(("no off-screen GL context: " + error).c_str());
            return;
        }
    }
    Engine engine;
    engine.GetSystem<RenderSystem>();
    Board board;
    Canvas* canvas = nullptr;
    if (scene == Scene::Board) {
        board = BuildBoard();
        canvas = board.canvas;
    } else if (scene == Scene::Hud) {
        canvas = BuildHudScene().canvas;
    }
    auto frame = [&] {
        engine.Step();
        if (!window && canvas) canvas->Refresh();  // the work the draw would do, without drawing
        RenderSystem::WaitForGpu();
    };
    for (int i = 0; i < 10; ++i)  // glyphs rasterised, buffers filled, shaders compiled
        frame();
    if (const char* png = std::getenv("CATCHBACK_BENCH_PNG"); png && win && canvas) {
        std::vector<std::uint8_t> px;
        win->ReadPixels(px);
        WritePng(png, win->Width(), win->Height(), px);
    }
    long allocations = 0;
    const std::uint64_t layoutsBefore = Layouts(board.labels);
    int n = 0;
    for (auto _ : state) {
        if (change == Change::CountUp)
            board.labels[7]->SetText("<b>Player 7</b>  <color=#ffe14d>+" + std::to_string(n) + "</color> XP");
        else if (change == Change::Fade)
            board.outer->SetAlpha(0.5f + 0.5f * static_cast<float>(n % 50) / 50.0f);
        ++n;
        long before = allocations::Count();
        frame();
        allocations += allocations::Count() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    if (canvas) {
        if (window) state.counters["draw_calls"] = canvas->DrawCallCount();
        state.counters["quads"] = static_cast<double>(canvas->QuadCount());
    }
    if (scene == Scene::Board)
        state.counters["text_layouts_per_frame"] =
            benchmark::Counter(static_cast<double>(Layouts(board.labels) - layoutsBefore) / frames);
}

void BM_UiBoardSteady(benchmark::State& s) {
    Run(s, Scene::Board, Change::None, true);
}
void BM_UiBoardCountUp(benchmark::State& s) {
    Run(s, Scene::Board, Change::CountUp, true);
}
void BM_UiBoardFade(benchmark::State& s) {
    Run(s, Scene::Board, Change::Fade, true);
}
void BM_UiHud(benchmark::State& s) {
    Run(s, Scene::Hud, Change::None, true);
}
void BM_EmptyFrame(benchmark::State& s) {
    Run(s, Scene::Empty, Change::None, true);
}
void BM_UiBoardCpuSteady(benchmark::State& s) {
    Run(s, Scene::Board, Change::None, false);
}
void BM_UiBoardCpuCountUp(benchmark::State& s) {
    Run(s, Scene::Board, Change::CountUp, false);
}
void BM_UiBoardCpuFade(benchmark::State& s) {
    Run(s, Scene::Board, Change::Fade, false);
}
BENCHMARK(BM_UiBoardSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiBoardCountUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiBoardFade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiBoardCpuSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiBoardCpuCountUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiBoardCpuFade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
