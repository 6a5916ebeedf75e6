#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IHapticDevice;

/// How the window loop runs: the window size, headless drawing and the screenshot to take.
struct PlatformOptions {
    /// Window size in pixels (portrait phone by default).
    int width = 540;
    int height = 960;
    /// Render into an off-screen buffer through SDL's offscreen driver.
    bool offscreen = false;
    /// Start in full screen.
    bool fullscreen = false;
    /// When set, frame `atFrame` is written to this PNG and the loop quits.
    std::string screenshotPath;
    /// The frame to capture (1 = the first frame).
    int atFrame = 1;
    /// When set, every frame is written to this folder as frame-000001.png, frame-000002.png...
    /// (numbered by frame), stepping fixed 1/60 s frames; the folder must exist.
    std::string recordFramesDir;
    /// Step fixed 1/60 s frames whatever the real time (still paced to the frame rate), so a
    /// replayed play runs exactly as recorded.
    bool fixedStep = false;
    /// Stop after this many frames (-1: run until quit).
    int maxFrames = -1;
    /// Window title.
    std::string title = "Catchback";
    /// Called just before and just after the engine steps each frame (frame statistics).
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;
    /// Windowed play hands the first game controller that can rumble here (the game passes
    /// Haptics::SetDevice), and nullptr before it closes the controller at exit. Unset, off
    /// screen or when taking a screenshot, no controller is opened.
    std::function<void(IHapticDevice*)> hapticDevice;
};

/// Parses "WxH" (e.g. "540x960"); false on anything else or a size outside 16..16384.
bool ParseWindowSize(std::string_view text, int& width, int& height);

/// Takes the platform flags out of a command line: --windowed WxH, --offscreen, --fullscreen,
/// --fixed-step, --screenshot FILE, --at-frame N, --record-frames DIR. Everything else is returned in `rest`
/// in order (argv[0] included). Returns false with a message in `error` for a malformed value.
bool ParsePlatformArgs(int argc, const char* const* argv, PlatformOptions& options,
                       std::vector<std::string>& rest, std::string& error);

/// The file a recording writes frame `frame` to: `<dir>/frame-<frame, six digits or more>.png`.
std::string RecordedFramePath(const std::string& dir, std::uint64_t frame);

/// Whether a display server is reachable (otherwise the loop renders off screen).
bool HasDisplay();

}  // namespace engine
