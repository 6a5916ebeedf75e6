#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
class Graphic;
class Canvas;

/// One graphic under a screen point, as the pointer raycast found it.
struct RaycastResult {
    /// The object of the graphic that was hit.
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    /// The screen point the ray went through (pixels, origin bottom left).
    Vec2 screenPosition;
    /// 0 for the topmost hit, then increasing downwards.
    int depth = 0;
};

}  // namespace engine
