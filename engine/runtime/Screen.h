#pragma once

namespace engine {

/// How the screen is held.
enum class ScreenOrientation {
    /// The device reports nothing (the aspect rule never gives this).
    Unknown,
    /// Taller than wide.
    Portrait,
    /// Wider than tall, or square.
    Landscape,
};

/// The drawing surface: size in pixels, the safe area, orientation and density. The window keeps
/// it current; without a window it is the default portrait phone size (540 x 960), and tests may
/// set everything. Process-wide, like the data folder.
class Screen {
  public:
    /// A rectangle in pixels, origin bottom left.
    struct Area {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        constexpr bool operator==(const Area&) const = default;
    };

    static int Width();
    static int Height();
    /// Sets the size (the window does this on creation and on every resize); below 1 becomes 1.
    static void SetSize(int width, int height);

    /// The part of the screen no notch, rounded corner or system bar covers. The whole screen
    /// unless set; a set area is clipped to the screen.
    static Area SafeArea();
    /// Sets the safe area (a phone reports it; tests set it).
    static void SetSafeArea(Area area);
    /// Goes back to the whole screen.
    static void ClearSafeArea();

    /// Portrait when taller than wide, landscape otherwise.
    static ScreenOrientation Orientation();

    /// Dots per inch of the display, 0 when the platform does not say.
    static float Dpi();
    static void SetDpi(float dpi);

    /// The default size, no safe area, no density: what a headless run has.
    static void Reset();
};

}  // namespace engine
