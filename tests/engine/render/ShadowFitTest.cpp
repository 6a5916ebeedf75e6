// Where the shadow map lies: around everything in view out to the shadow distance, and still
// under the world while the camera walks and turns, so shadow edges do not crawl.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/render/ShadowFit.h"

using namespace engine;

namespace {

constexpr int SIZE = 2048;

struct View {
    Vec3 position;
    Vec3 euler;
    float fov, aspect, nearPlane;
};

ShadowFit FitFor(const View& v, const Quat& light, float distance = 40.0f) {
    return ShadowFit::Around(v.position, Quat::Euler(v.euler), v.fov, v.aspect, v.nearPlane, distance, light,
                             SIZE);
}

// The corners of the view from the near plane out to `distance`.
void Corners(const View& v, float distance, Vec3 out[8]) {
    const float tanY = std::tan(v.fov * Mathf::Deg2Rad * 0.5f), tanX = tanY * v.aspect;
    const Quat r = Quat::Euler(v.euler);
    int i = 0;
    for (float z : {v.nearPlane, distance})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                out[i++] = v.position + r * Vec3(sx * tanX * z, sy * tanY * z, z);
}

TEST(ShadowFitTest, EverythingInViewOutToTheShadowDistanceIsInsideTheMap) {
    const View views[] = {
        {{0, 1.6f, 0}, {8, 0, 0}, 60, 540.0f / 960.0f, 0.1f},  // the player's eye on a phone
        {{3, 10, -20}, {35, 40, 0}, 60, 16.0f / 9.0f, 0.3f},   // a wide window, looking down
        {{0, 1, 0}, {-30, 200, 10}, 90, 1.0f, 0.3f},           // wide angle, looking up, rolled
        {{-50, 2, 80}, {0, -90, 0}, 25, 0.5f, 1.0f},           // narrow
    };
    const Vec3 lights[] = {{50, -30, 0}, {89, 0, 0}, {10, 120, 0}, {30, 0, 45}};
    const float margin = 1.5f / SIZE;  // soft edges read a texel and a half around each point
    for (const View& v : views)
        for (const Vec3& l : lights) {
            SCOPED_TRACE("view fov " + std::to_string(v.fov) + ", light " + std::to_string(l.x) + " " +
                         std::to_string(l.y));
            const ShadowFit fit = FitFor(v, Quat::Euler(l));
            const Mat4 toMap = fit.WorldToMap();
            Vec3 corners[8];
            Corners(v, 40.0f, corners);
            for (const Vec3& c : corners) {
                Vec3 m = toMap.MultiplyPoint(c);
                EXPECT_GE(m.x, margin);
                EXPECT_LE(m.x, 1.0f - margin);
                EXPECT_GE(m.y, margin);
                EXPECT_LE(m.y, 1.0f - margin);
                EXPECT_GE(m.z, 0.0f);
                EXPECT_LE(m.z, 1.0f);
            }
        }
}

TEST(ShadowFitTest, AWorldPointKeepsItsPlaceWithinATexelWhileTheCameraWalksAndTurns) {
    const Quat light = Quat::Euler(50, -30, 0);
    const View start{{0, 1.6f, 0}, {8, 0, 0}, 60, 540.0f / 960.0f, 0.1f};
    const ShadowFit first = FitFor(start, light);
    const Vec3 point(1.3f, 0.0f, 12.7f);  // a spot on the ground ahead
    auto subTexel = [](const ShadowFit& fit, const Vec3& p, int axis) {
        Vec3 m = fit.WorldToMap().MultiplyPoint(p);
        float t = (axis == 0 ? m.x : m.y) * SIZE;
        return t - std::floor(t);
    };
    for (int step = 1; step <= 40; ++step) {
        View v = start;
        // Small, uneven steps forwards and sideways, turning and nodding on the way.
        v.position = start.position + Vec3(0.013f * step, 0.002f * step, 0.071f * step);
        v.euler = start.euler + Vec3(0.4f * std::sin(step * 0.5f), 3.0f * step, 0);
        const ShadowFit fit = FitFor(v, light);
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_FLOAT_EQ(fit.texel, first.texel) << "the texel size changed";
        for (int axis = 0; axis < 2; ++axis) {
            float d = std::fabs(subTexel(fit, point, axis) - subTexel(first, point, axis));
            EXPECT_LT(std::min(d, 1.0f - d), 0.02f) << "axis " << axis;
        }
    }
}

TEST(ShadowFitTest, CastersBetweenTheLightAndTheViewAreKeptAndOthersLeftOut) {
    const Quat light = Quat::Euler(50, -30, 0);
    const View v{{0, 1.6f, 0}, {8, 0, 0}, 60, 540.0f / 960.0f, 0.1f};
    ShadowFit fit = FitFor(v, light);
    const Vec3 towardsLight = light * Vec3(0, 0, -1);
    const Vec3 ahead(0, 0, 15);
    struct Case {
        const char* name;
        Vec3 centre;
        float radius;
        bool casts;
    };
    const Case cases[] = {
        {"a ball in view", ahead + Vec3(0, 1, 0), 0.2f, true},
        // A tall tower well outside the view but up the light's way still shades the arena.
        {"a tower towards the light", ahead + towardsLight * 80.0f, 5.0f, true},
        {"a wall far to the side", ahead + light * Vec3(200, 0, 0), 5.0f, false},
        {"a hill beyond, away from the light", ahead - towardsLight * 100.0f, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fit.MayCast(c.centre, c.radius), c.casts);
        if (!c.casts) continue;
        fit.ReachCaster(fit.ToLight(c.centre).z - c.radius);
        // Its nearest point to the light still has a depth in the map.
        EXPECT_GE(fit.WorldToMap().MultiplyPoint(c.centre + towardsLight * c.radius).z, -1e-4f);
    }
}

}  // namespace
