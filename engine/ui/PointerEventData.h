#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class SceneObject;

/// What a pointer handler is told: where the pointer is, where it went down, and what the
/// event system knows about it. Valid during the call.
struct PointerEventData {
    /// Pointer position this frame (pixels, origin bottom left).
    Vec2 position;
    /// Movement since the previous frame.
    Vec2 delta;
    /// Where the pointer went down.
    Vec2 pressPosition;
    /// Whether the pointer is down.
    bool pressed = false;
    /// Whether a drag has begun since it went down.
    bool dragging = false;
    /// The topmost graphic under the pointer now.
    RaycastResult currentRaycast;
    /// The topmost graphic under the pointer when it went down.
    RaycastResult pressRaycast;
    /// The object that took the press (its down handler, else its click handler).
    Ref<SceneObject> pointerPress;
    /// The object that takes the drag.
    Ref<SceneObject> pointerDrag;
    /// The object the pointer is over (the top of the entered chain).
    Ref<SceneObject> pointerEnter;
};

}  // namespace engine
