#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "engine/input/InputSystem.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {
Window* gCurrent = nullptr;

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F11:
            return Key::F11;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

// Touches that land where they are on the window. Touchpads (indirect devices) move the mouse
// instead, and SDL's own stand-in device for mouse-made touches is the mouse.
bool IsScreenTouch(SDL_TouchID device) {
    if (device == SDL_MOUSE_TOUCHID) return false;
    SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

bool HasTouchScreen() {
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
        SDL_TouchID device = SDL_GetTouchDevice(i);
        if (device != SDL_MOUSE_TOUCHID && SDL_GetTouchDeviceType(device) == SDL_TOUCH_DEVICE_DIRECT)
            return true;
    }
    return false;
}

// Mesa unloads its driver when the last display goes away at exit, after which anything the
// driver kept can no longer be attributed to it (leak checkers then report nameless leaks).
// Marking the loaded driver modules never-unload keeps them attributable; it changes nothing else.
void PinGraphicsDrivers() {
#if defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

SDL_GLContext TryContext(SDL_Window* w, int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(w);
}
}  // namespace

Window* Window::Current() {
    return gCurrent;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    if (gCurrent) {
        error = "a window is already open";
        return nullptr;
    }
    // The driver is chosen when SDL video starts. Video stays up after a window closes (quitting
    // it unloads the GL driver, whose own start-up allocations would then show as leaks with no
    // name); it is restarted only to switch between on-screen and off-screen.
    const char* wanted = s.offscreen ? "offscreen" : nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        bool isOffscreen = current && std::strcmp(current, "offscreen") == 0;
        if (isOffscreen != s.offscreen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Off screen must win over a driver named in the environment; on screen goes back to it.
    if (wanted)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wanted, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen && !s.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!s.offscreen) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // The pixel format (samples included) is chosen with the window, so a system that offers no
    // multisampled format means making the window again without.
    SDL_Window* w = nullptr;
    SDL_GLContext ctx = nullptr;
    bool es = false;
    for (int samples : {s.samples > 1 ? s.samples : 0, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                             s.height, flags);
        if (!w) {
            error = std::string("the window could not be made: ") + SDL_GetError();
            continue;
        }
        ctx = TryContext(w, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
        es = false;
        if (!ctx) {
            // Phones and some headless stacks only offer GLES; the shaders are written for both.
            ctx = TryContext(w, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
            es = ctx != nullptr;
        }
        if (ctx) break;
        error = std::string("no OpenGL 3.3 core or GLES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        w = nullptr;
        if (samples == 0) break;
    }
    if (!ctx) return nullptr;
    error.clear();
    SDL_GL_MakeCurrent(w, ctx);
    PinGraphicsDrivers();

    std::unique_ptr<Window> win(new Window());
    win->_window = w;
    win->_context = ctx;
    win->_offscreen = s.offscreen;
    win->_fullscreen = s.fullscreen && !s.offscreen;
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    win->_glVersion = std::string(version ? reinterpret_cast<const char*>(version) : "?") + " / " +
                      (renderer ? reinterpret_cast<const char*>(renderer) : "?");
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    win->_samples = samples > 1 ? samples : 0;
    GraphicsContext::SetCurrent(GraphicsContext::NextId(), es);
    gCurrent = win.get();
    win->RefreshSize();
    win->SetVSync(0);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w), &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    Screen::SetDpi(dpi);
    return win;
}

Window::~Window() {
    if (_readFbo) {
        glDeleteFramebuffers(1, &_readFbo);
        glDeleteRenderbuffers(1, &_readColor);
    }
    if (gCurrent == this) gCurrent = nullptr;
    GraphicsContext::SetCurrent(0, false);
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
}

void Window::RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(static_cast<SDL_Window*>(_window), &w, &h);
    _width = w > 0 ? w : 1;
    _height = h > 0 ? h : 1;
    Screen::SetSize(_width, _height);
}

bool Window::PollEvents(InputSystem* input) {
    bool open = true;
    SDL_Window* win = static_cast<SDL_Window*>(_window);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    // Mouse positions come in window points, top-left origin; the game uses drawable pixels
    // from the bottom left.
    auto toPixels = [&](int x, int y) {
        float sx = static_cast<float>(_width) / static_cast<float>(ww > 0 ? ww : 1);
        float sy = static_cast<float>(_height) / static_cast<float>(wh > 0 ? wh : 1);
        return Vec2(static_cast<float>(x) * sx, static_cast<float>(_height) - static_cast<float>(y) * sy);
    };
    // Fingers come as fractions of the window, top-left origin.
    auto fingerPixels = [&](const SDL_TouchFingerEvent& f) {
        return Vec2(f.x * static_cast<float>(_width), (1.0f - f.y) * static_cast<float>(_height));
    };
    if (input && HasTouchScreen()) input->SetTouchScreen(true);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    RefreshSize();
                // Fingers held while the window loses focus never report lifting to it.
                if (input && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->QueueCancelAllTouches();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (input) input->QueueCancelAllTouches();
                break;
            // SDL makes mouse events from touches and (on phones) touches from the mouse; only
            // the real ones count, so one finger is never also a mouse press, nor a click a touch.
            case SDL_MOUSEBUTTONDOWN:
                if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input->QueueMouseDown(toPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input->QueueMouseUp(toPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                    input->QueueMouseMove(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const SDL_TouchFingerEvent& f = e.tfinger;
                if (!input || !IsScreenTouch(f.touchId)) break;
                input->SetTouchScreen(true);  // some systems list a touch screen only once it is touched
                if (e.type == SDL_FINGERDOWN)
                    input->QueueFingerDown(f.touchId, f.fingerId, fingerPixels(f));
                else if (e.type == SDL_FINGERMOTION)
                    input->QueueFingerMove(f.touchId, f.fingerId, fingerPixels(f));
                else
                    input->QueueFingerUp(f.touchId, f.fingerId, fingerPixels(f));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k = MapKey(e.key.keysym.sym);
                if (e.type == SDL_KEYDOWN && k == Key::F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
                if (input && k != Key::Unknown && !e.key.repeat) input->QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
    // Off screen nothing ever waits for a frame, and the software driver keeps queuing the work
    // of every frame not yet drawn (memory grows by hundreds of megabytes over a long run).
    // Finishing each frame keeps it flat and makes a frame's time its whole cost.
    if (_offscreen) glFinish();
}

void Window::SetVSync(int count) {
    if (count == _vsync) return;
    _vsync = count;
    SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

void Window::SetFullscreen(bool fullscreen) {
    if (_offscreen || fullscreen == _fullscreen) return;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(_window),
                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    _fullscreen = fullscreen;
    RefreshSize();
}

void Window::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(_width) * _height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_samples > 1) {
        // Reading a multisampled picture directly gives one sample per pixel on some drivers
        // (Mesa's among them): hard edges that nobody sees on screen. A copy into a plain
        // framebuffer resolves it.
        if (!_readFbo || _readWidth != _width || _readHeight != _height) {
            if (!_readFbo) {
                glGenFramebuffers(1, &_readFbo);
                glGenRenderbuffers(1, &_readColor);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, _readColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, _readFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _readColor);
            _readWidth = _width;
            _readHeight = _height;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _readFbo);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, _readFbo);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture is what the player sees, so it is written opaque whatever alpha blending left.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // GL rows run bottom to top; images run top to bottom.
    std::size_t row = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < _height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * y;
        std::uint8_t* b = rgba.data() + row * (_height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
