#pragma once

namespace engine {

/// How a canvas sits on the screen.
enum class CanvasRenderMode {
    /// Drawn straight over the screen in pixels; screen conversions take no camera.
    ScreenSpaceOverlay,
    /// Placed in front of a camera (the UI camera) at its plane distance, filling its view;
    /// screen conversions go through that camera. Without an enabled camera it acts as an
    /// overlay.
    ScreenSpaceCamera,
};

}  // namespace engine
