#pragma once

#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Reads the current engine's input (see InputSystem): touches, the mouse, keys, and the primary
/// pointer, which is touch 0 when touch is the primary input and the left mouse button otherwise.
/// Positions are pixels from the bottom left of the screen.
class Input {
  public:
    /// Primary pointer position (kept after it lifts).
    static Vec2 PointerPosition();
    /// Primary pointer movement since the previous frame.
    static Vec2 PointerDelta();
    /// Whether the primary pointer (touch 0 or the left mouse button) is down.
    static bool PointerPressed();
    /// Whether it went down this frame.
    static bool PointerBegan();
    /// Whether it went up, or was cancelled, this frame.
    static bool PointerEnded();
    /// Whether the system took it away this frame (then PointerEnded is true as well).
    static bool PointerCanceled();

    /// Whether touch is the primary input: true on a touch screen and while a script plays.
    static bool TouchSupported();
    /// Touches reported this frame (down, or ended or cancelled this frame).
    static int TouchCount();
    /// The touch with that number this frame (0 is the first finger), or null.
    static const Touch* GetTouch(int index);
    /// Every touch of this frame in touch-number order.
    static const std::vector<Touch>& Touches();

    /// Mouse position.
    static Vec2 MousePosition();
    /// Whether the left mouse button is held.
    static bool MouseHeld();
    /// Whether the left mouse button went down this frame.
    static bool MouseWentDown();
    /// Whether the left mouse button went up this frame.
    static bool MouseWentUp();

    /// Whether a key is held.
    static bool GetKey(Key key);
    /// Whether a key went down this frame.
    static bool GetKeyDown(Key key);
    /// Whether a key went up this frame.
    static bool GetKeyUp(Key key);
};

}  // namespace engine
