#pragma once

namespace engine {

/// The size of the drawing surface in pixels. The window keeps it current; without a window it
/// is the default portrait phone size, and tests may set it.
class Screen {
  public:
    static int Width();
    static int Height();
    /// Sets the size (the window does this on creation and on every resize).
    static void SetSize(int width, int height);
};

}  // namespace engine
