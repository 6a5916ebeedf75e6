#include "engine/platform/PlatformLoop.h"

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/platform/GameControllerRumble.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace engine {

#if !defined(__EMSCRIPTEN__)

namespace {

// The rumble of windowed play: handed over while the loop runs and taken back before the
// controller closes, however the loop ends.
class RumbleDuringPlay {
  public:
    explicit RumbleDuringPlay(const std::function<void(IHapticDevice*)>& hand) : _hand(hand) {
        _device = GameControllerRumble::OpenFirst();
        if (!_device) return;
        Log::Info("platform: haptics on " + _device->Name());
        _hand(_device.get());
    }
    ~RumbleDuringPlay() {
        if (_device) _hand(nullptr);
    }
    RumbleDuringPlay(const RumbleDuringPlay&) = delete;
    RumbleDuringPlay& operator=(const RumbleDuringPlay&) = delete;

  private:
    const std::function<void(IHapticDevice*)>& _hand;
    std::unique_ptr<GameControllerRumble> _device;
};

}  // namespace

int RunPlatformLoop(Engine& engine, const PlatformOptions& options) {
    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.offscreen = options.offscreen || !HasDisplay();
    settings.title = options.title;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    if (!window) {
        Log::Error("platform: " + error);
        return 1;
    }
    Log::Info("platform: " + std::string(window->IsOffscreen() ? "off-screen " : "") +
              std::to_string(window->Width()) + "x" + std::to_string(window->Height()) + ", " +
              window->GlVersion());

    InputSystem& input = engine.GetSystem<InputSystem>();
    const bool capture = !options.screenshotPath.empty();
    const bool recording = !options.recordFramesDir.empty();
    // Off-screen runs and pictures are for tests and tools: a controller on the desk stays still.
    std::optional<RumbleDuringPlay> rumble;
    if (options.hapticDevice && !window->IsOffscreen() && !capture) rumble.emplace(options.hapticDevice);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextDeadline = last;
    std::vector<std::uint8_t> pixels;
    int exitCode = 0;
    int frames = 0;

    while (!engine.QuitRequested()) {
        if (!window->PollEvents(&input)) break;
        window->SetVSync(capture || recording ? 0 : engine.VSyncCount());

        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        // A captured picture, a recording or a replayed play must not depend on how fast this
        // machine is.
        if (capture || recording || options.fixedStep) dt = 1.0f / 60.0f;
        if (options.beforeFrame) options.beforeFrame();
        engine.Step(dt);
        if (options.afterFrame) options.afterFrame();
        ++frames;

        if (recording) {
            window->ReadPixels(pixels);
            const std::string file = RecordedFramePath(options.recordFramesDir, engine.FrameCount());
            if (!WritePng(file, window->Width(), window->Height(), pixels)) {
                // A recording with a hole in it is no recording: stop and fail.
                Log::Error("platform: could not write " + file);
                exitCode = 1;
                engine.RequestQuit();
            }
        }

        if (capture && engine.FrameCount() >= static_cast<std::uint64_t>(options.atFrame)) {
            window->ReadPixels(pixels);
            if (WritePng(options.screenshotPath, window->Width(), window->Height(), pixels)) {
                Log::Info("platform: wrote " + options.screenshotPath);
            } else {
                Log::Error("platform: could not write " + options.screenshotPath);
                exitCode = 1;
            }
            engine.RequestQuit();
        }
        window->SwapBuffers();
        if (options.maxFrames > 0 && frames >= options.maxFrames) break;

        // Without vertical sync the loop sleeps to the target frame rate itself.
        int fps = engine.TargetFrameRate();
        // Off screen a recording goes as fast as it can; in a window it keeps to real time, so a
        // person can play the recorded shot.
        const bool paced = !capture && !(recording && window->IsOffscreen());
        if (paced && (engine.VSyncCount() <= 0 || window->IsOffscreen()) && fps > 0) {
            Uint64 period = frequency / static_cast<Uint64>(fps);
            nextDeadline += period;
            Uint64 t = SDL_GetPerformanceCounter();
            if (nextDeadline > t) {
                Uint64 ms = (nextDeadline - t) * 1000 / frequency;
                if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
            } else if (t - nextDeadline > period * 4) {
                nextDeadline = t;  // far behind (a stall): don't race to catch up
            }
        }
    }
    return exitCode;
}

#endif

}  // namespace engine
