#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputSystem;

/// What to open: size, title, off-screen or on a display.
struct WindowSettings {
    int width = 540;
    int height = 960;
    bool offscreen = false;
    bool fullscreen = false;
    bool resizable = true;
    /// Samples per pixel of the window's picture for smooth edges; where the system offers
    /// none (or not that many), the window opens without, quietly.
    int samples = 4;
    std::string title = "Catchback";
};

/// The SDL window with its GL 3.3 core context (or an off-screen surface through SDL's
/// offscreen driver). One at a time; while it lives its context is current on this thread.
class Window {
  public:
    /// Opens a window; nullptr with the reason in `error` when no GL context can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsOffscreen() const { return _offscreen; }
    /// The GL version string of the context (for logs).
    const std::string& GlVersion() const { return _glVersion; }
    /// Samples per pixel the window's picture got (0: none).
    int Samples() const { return _samples; }

    /// Hands pending events to `input` (may be null); false once the user asked to close.
    bool PollEvents(InputSystem* input);
    /// Shows the frame just drawn; off screen, also waits until it is drawn.
    void SwapBuffers();
    /// 0 turns vertical sync off, 1 waits for every refresh.
    void SetVSync(int count);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return _fullscreen; }
    /// Reads the picture drawn as RGBA8, rows top to bottom (PNG order); a multisampled picture
    /// is resolved first, so edges read as they show.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

    /// The open window, or nullptr.
    static Window* Current();

  private:
    Window() = default;
    void RefreshSize();

    void* _window = nullptr;
    void* _context = nullptr;
    int _width = 0, _height = 0;
    bool _offscreen = false;
    bool _fullscreen = false;
    int _vsync = -1;
    int _samples = 0;
    std::string _glVersion;
    // A plain framebuffer a multisampled picture is resolved into for reading.
    mutable std::uint32_t _readFbo = 0, _readColor = 0;
    mutable int _readWidth = 0, _readHeight = 0;
};

/// Writes RGBA8 pixels (rows top to bottom) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
