#pragma once

#include <cstdint>

namespace engine {

/// Which GL context is current. GPU objects remember the id they were made under, so after a
/// context is destroyed and another made they are rebuilt instead of used stale.
class GraphicsContext {
  public:
    /// A number unique to the current context, or 0 when there is none.
    static std::uint64_t CurrentId();
    /// Whether a context is current (drawing is possible).
    static bool IsAvailable() { return CurrentId() != 0; }
    /// Whether the current context is OpenGL ES (shaders take the ES version line).
    static bool IsEs();

    /// Used by the window when it makes or drops its context.
    static void SetCurrent(std::uint64_t id, bool es);
    static std::uint64_t NextId();
};

}  // namespace engine
