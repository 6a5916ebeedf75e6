#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/platform/Window.h"

namespace testsupport {

/// A test suite that draws into one small off-screen GL window shared by its tests (with
/// `Samples` per pixel where the system offers them). A test that cannot get a context fails
/// with the reason: a picture test must never pass by drawing nothing.
template <int Width, int Height, int Samples = 4>
class OffscreenPictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::WindowSettings s;
        s.width = Width;
        s.height = Height;
        s.offscreen = true;
        s.resizable = false;
        s.samples = Samples;
        window = engine::Window::Open(s, openError).release();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window, nullptr) << "no GL context for off-screen rendering: " << openError
                                   << " (needs libegl1 libegl-mesa0 libgl1-mesa-dri; see `make deps`)";
    }

    /// The last frame drawn, RGBA rows top first.
    static std::vector<std::uint8_t> ReadFrame() {
        std::vector<std::uint8_t> px;
        window->ReadPixels(px);
        return px;
    }
    /// The colour at (x, y) in pixels from the bottom left (clamped to the picture).
    static engine::Rgba At(const std::vector<std::uint8_t>& px, int x, int y) {
        x = std::clamp(x, 0, window->Width() - 1);
        y = std::clamp(y, 0, window->Height() - 1);
        std::size_t i = (static_cast<std::size_t>(window->Height() - 1 - y) * window->Width() + x) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1.0f};
    }
    static engine::Rgba Centre(const std::vector<std::uint8_t>& px) {
        return At(px, window->Width() / 2, window->Height() / 2);
    }
    static engine::Rgba Corner(const std::vector<std::uint8_t>& px) { return At(px, 3, 3); }
    /// With CATCHBACK_PICTURE_DIR set, writes the frame there as `<name>.png` to look at.
    static void Keep(const std::vector<std::uint8_t>& px, const std::string& name) {
        const char* dir = std::getenv("CATCHBACK_PICTURE_DIR");
        if (dir && *dir)
            engine::WritePng(std::string(dir) + "/" + name + ".png", window->Width(), window->Height(), px);
    }

    static inline engine::Window* window = nullptr;
    static inline std::string openError;
};

}  // namespace testsupport
