#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class RectTransform;
class Camera;

/// Conversions between screen points (pixels, origin bottom left) and UI rectangles. The
/// camera is the canvas's event camera: its UI camera in ScreenSpaceCamera mode, null for an
/// overlay canvas (screen pixels are then world units).
class RectUtility {
  public:
    /// The point of the rectangle's plane under a screen point, in the rectangle's own space
    /// (origin at its pivot); false when the ray misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                   const Camera* camera, Vec2& local);
    /// The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                   const Camera* camera, Vec3& world);
    /// Whether a screen point lies on the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);
    /// Where a world point is on the screen (through the camera, or as it is without one).
    static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
};

}  // namespace engine
