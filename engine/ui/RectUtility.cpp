/*
 * Turns a screen point into a point on a rectangle's plane by carrying a ray into the rectangle's
 * own space, where the plane is z = 0. The three queries that take a screen point go through
 * LocalHit and fail when it does; the two that return a point then leave their output untouched.
 * WorldToScreenPoint goes the other way.
 */
#include "engine/ui/RectUtility.h"

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool LocalHit(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec3& local) {
    Vec3 o, d;
    if (camera) {
        Ray r = camera->ScreenPointToRay(screen);
        o = r.origin;
        d = r.direction;
    } else {
        // Starts far back along z, so that a canvas plane near z = 0 lies ahead of the ray and
        // gives a positive t.
        o = {screen.x, screen.y, -1.0e5f};
        d = {0, 0, 1};
    }
    Mat4 toLocal = rect.GetTransform().WorldToLocalMatrix();
    Vec3 lo = toLocal.MultiplyPoint(o), ld = toLocal.MultiplyVector(d);
    // A ray parallel to the plane never crosses it, and the division below would blow up.
    if (std::fabs(ld.z) < 1e-12f) return false;
    float t = -lo.z / ld.z;
    if (t < 0.0f) return false;
    local = lo + ld * t;
    return true;
}
}  // namespace

bool RectUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                     const Camera* camera, Vec2& local) {
    Vec3 p;
    if (!LocalHit(rect, screen, camera, p)) return false;
    local = {p.x, p.y};
    return true;
}

bool RectUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                     const Camera* camera, Vec3& world) {
    Vec3 p;
    if (!LocalHit(rect, screen, camera, p)) return false;
    world = rect.GetTransform().TransformPoint({p.x, p.y, 0});
    return true;
}

bool RectUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

Vec2 RectUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (!camera) return {world.x, world.y};
    Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
