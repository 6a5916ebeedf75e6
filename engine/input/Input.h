#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Reads the current engine's pointer and keys (see InputSystem).
class Input {
  public:
    /// Pointer position in pixels, origin bottom left.
    static Vec2 PointerPosition();
    /// Pointer movement since the previous frame.
    static Vec2 PointerDelta();
    /// Whether the pointer (finger or left mouse button) is down.
    static bool PointerPressed();
    /// Whether it went down this frame.
    static bool PointerBegan();
    /// Whether it went up this frame.
    static bool PointerEnded();
    /// Whether a key is held.
    static bool GetKey(Key key);
    /// Whether a key went down this frame.
    static bool GetKeyDown(Key key);
};

}  // namespace engine
