// The window loop in the browser: one engine frame per call of the browser's main loop.
#if defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

// Everything the frames use; it outlives main, whose stack is gone once the loop runs.
struct BrowserLoop {
    Engine* engine = nullptr;
    PlatformOptions options;
    std::function<int(int)> finish;
    std::unique_ptr<Window> window;
    std::vector<std::uint8_t> pixels;
    Uint64 frequency = 0, last = 0;
    int frames = 0;
    bool capture = false;
    // What the page can read of the input (Module.catchbackInput): touches that began, mouse
    // presses, pointer presses, and whether the screen counts as a touch screen.
    int touchesBegan = 0, mouseDowns = 0, pointerBegan = 0;
    bool touchScreen = false;
};

void Stop(BrowserLoop& loop, int loopCode) {
    emscripten_cancel_main_loop();
    int code = loop.finish ? loop.finish(loopCode) : loopCode;
    ReportExitToPage(code);
}

EM_JS(void, PublishInputToPage, (int touchesBegan, int mouseDowns, int pointerBegan, int touchScreen), {
    Module.catchbackInput = {
        touchesBegan : touchesBegan,
        mouseDowns : mouseDowns,
        pointerBegan : pointerBegan,
        touchScreen : !!touchScreen
    };
});

void PublishInput(BrowserLoop& loop) {
    int began = 0;
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Began) ++began;
    bool changed = began > 0 || Input::MouseWentDown() || Input::PointerBegan() ||
                   loop.touchScreen != Input::TouchSupported();
    if (!changed) return;
    loop.touchesBegan += began;
    loop.mouseDowns += Input::MouseWentDown() ? 1 : 0;
    loop.pointerBegan += Input::PointerBegan() ? 1 : 0;
    loop.touchScreen = Input::TouchSupported();
    PublishInputToPage(loop.touchesBegan, loop.mouseDowns, loop.pointerBegan, loop.touchScreen);
}

void Frame(void* arg) {
    BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
    Engine& engine = *loop.engine;
    Window& window = *loop.window;
    if (engine.QuitRequested() || !window.PollEvents(&engine.GetSystem<InputSystem>())) {
        Stop(loop, 0);
        return;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - loop.last) / static_cast<double>(loop.frequency));
    loop.last = now;
    // A captured picture or a replayed play must not depend on how fast this machine is.
    if (loop.capture || loop.options.fixedStep) dt = 1.0f / 60.0f;
    engine.Step(dt);
    ++loop.frames;
    PublishInput(loop);
    EM_ASM({ Module.catchbackFrame = $0; }, static_cast<double>(engine.FrameCount()));

    if (loop.capture && engine.FrameCount() >= static_cast<std::uint64_t>(loop.options.atFrame)) {
        window.ReadPixels(loop.pixels);
        bool written = WritePng(loop.options.screenshotPath, window.Width(), window.Height(), loop.pixels);
        if (written)
            Log::Info("platform: wrote " + loop.options.screenshotPath);
        else
            Log::Error("platform: could not write " + loop.options.screenshotPath);
        Stop(loop, written ? 0 : 1);
        return;
    }
    window.SwapBuffers();
    if (loop.options.maxFrames > 0 && loop.frames >= loop.options.maxFrames) Stop(loop, 0);
}

}  // namespace

void RunBrowserLoop(Engine& engine, const PlatformOptions& options, std::function<int(int)> finish) {
    auto* loop = new BrowserLoop();  // never freed: the page ends with it
    loop->engine = &engine;
    loop->options = options;
    loop->finish = std::move(finish);
    loop->capture = !options.screenshotPath.empty();

    // The window takes the size the page gives the canvas (in CSS pixels; SDL multiplies by the
    // device's pixel ratio), except for pictures, which are taken at the asked size.
    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    double cssWidth = 0, cssHeight = 0;
    if (!loop->capture &&
        emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        settings.width = static_cast<int>(std::lround(cssWidth));
        settings.height = static_cast<int>(std::lround(cssHeight));
    }
    settings.fullscreen = false;  // the page asks for full screen on the first tap
    settings.title = options.title;
    std::string error;
    loop->window = Window::Open(settings, error);
    if (!loop->window) {
        Log::Error("platform: " + error);
        ReportExitToPage(loop->finish ? loop->finish(1) : 1);
        emscripten_exit_with_live_runtime();
    }
    Log::Info("platform: " + std::to_string(loop->window->Width()) + "x" +
              std::to_string(loop->window->Height()) + ", " + loop->window->GlVersion());
    loop->frequency = SDL_GetPerformanceFrequency();
    loop->last = SDL_GetPerformanceCounter();
    // 0: the browser's own frame rate (requestAnimationFrame); true: main does not go on.
    emscripten_set_main_loop_arg(Frame, loop, 0, true);
    __builtin_unreachable();
}

int RunPlatformLoop(Engine&, const PlatformOptions&) {
    Log::Error("platform: the browser cannot run a blocking loop; the program uses RunBrowserLoop");
    return 1;
}

void ReportExitToPage(int code) {
    EM_ASM(
        {
            if (Module.onCatchbackExit) Module.onCatchbackExit($0);
        },
        code);
}

void SyncPersistentData() {
    EM_ASM({
        if (Module.syncPersistentData) Module.syncPersistentData();
    });
}

}  // namespace engine

#endif
