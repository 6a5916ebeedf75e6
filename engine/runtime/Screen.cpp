/*
 * Keeps one process-wide screen state that the static setters write and the getters read. Size and
 * density are corrected on the way in, while the safe area is stored as given and fitted to the
 * current size when read.
 */
#include "engine/runtime/Screen.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int DEFAULT_WIDTH = 540;
constexpr int DEFAULT_HEIGHT = 960;

struct ScreenState {
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    bool hasSafeArea = false;
    Screen::Area safeArea;
    float dpi = 0.0f;
};
ScreenState gScreen;
}  // namespace

int Screen::Width() {
    return gScreen.width;
}
int Screen::Height() {
    return gScreen.height;
}
void Screen::SetSize(int width, int height) {
    // At least 1, so the bounds SafeArea passes to std::clamp stay in order.
    gScreen.width = width > 0 ? width : 1;
    gScreen.height = height > 0 ? height : 1;
}

Screen::Area Screen::SafeArea() {
    const float w = static_cast<float>(gScreen.width), h = static_cast<float>(gScreen.height);
    if (!gScreen.hasSafeArea) return {0.0f, 0.0f, w, h};
    // Clipped on every read, so a resize after the area was set never leaves it hanging outside.
    const Area& a = gScreen.safeArea;
    float x0 = std::clamp(a.x, 0.0f, w), y0 = std::clamp(a.y, 0.0f, h);
    // The near edge is the lower bound, so no size comes out negative: at width 540, x 500 with
    // width 100 gives x1 = 540 and a width of 40.
    float x1 = std::clamp(a.x + a.width, x0, w), y1 = std::clamp(a.y + a.height, y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}
void Screen::SetSafeArea(Area area) {
    gScreen.safeArea = area;
    gScreen.hasSafeArea = true;
}
void Screen::ClearSafeArea() {
    gScreen.hasSafeArea = false;
}

ScreenOrientation Screen::Orientation() {
    return gScreen.height > gScreen.width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

float Screen::Dpi() {
    return gScreen.dpi;
}
void Screen::SetDpi(float dpi) {
    gScreen.dpi = dpi > 0.0f ? dpi : 0.0f;
}

void Screen::Reset() {
    gScreen = ScreenState{};
}

}  // namespace engine
