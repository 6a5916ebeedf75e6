/*
 * Checks how a camera converts between world points and pixels, what size it takes from a target
 * texture, and which camera counts as the main one. Expected pixels are worked out by hand or by
 * sending a point through one conversion and back through its inverse. Screen points start at the
 * bottom left with y up, and their z is depth.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/Expectations.h"

using namespace engine;

namespace {

using testsupport::Near;

// The engine member is built before SetUp and destroyed after TearDown, so both size calls and the
// test body run with a live engine.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(540, 960); }
    Camera& Make(Vec3 pos, Quat rot = Quat::Identity()) {
        SceneObject& o = SceneObject::Create("Cam");
        o.GetTransform().SetPositionAndRotation(pos, rot);
        return o.AddComponent<Camera>();
    }
    Engine engine;
};

}  // namespace

TEST_F(CameraTest, WorldToScreenPointMatchesThePinholeByHand) {
    Camera& cam = Make({0, 0, 0});
    cam.SetFieldOfView(90);  // tan(45) = 1: a point at z has the half-height z
    // Screen 540 x 960, aspect 0.5625.
    struct Case {
        // With this view a point lands at x = 270 + 270 * x / (0.5625 * z) and y = 480 + 480 * y /
        // z, so {0, -2.5, 5} gives y = 480 - 240 = 240.
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 5}, {270, 480, 5}},            // straight ahead: the centre
        {{0, 5, 5}, {270, 960, 5}},            // top edge
        {{0, -2.5f, 5}, {270, 240, 5}},        // a quarter up
        {{5 * 0.5625f, 0, 5}, {540, 480, 5}},  // right edge (+x is right)
        {{-5 * 0.5625f, -5, 5}, {0, 0, 5}},    // bottom-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        EXPECT_TRUE(Near(cam.WorldToScreenPoint(c.world), c.screen, 0.01f));
    }
}

TEST_F(CameraTest, ScreenAndWorldConversionsInvertEachOtherForATurnedMovedCamera) {
    Camera& cam = Make({3, 2, -4}, Quat::Euler(20, -35, 0));
    cam.SetFieldOfView(55);
    for (Vec3 s : {Vec3(10, 20, 0.5f), Vec3(270, 480, 4), Vec3(530, 900, 30)}) {
        Vec3 w = cam.ScreenToWorldPoint(s);
        EXPECT_TRUE(Near(cam.WorldToScreenPoint(w), s, 0.02f));
        // z is the distance along the camera's forward axis.
        EXPECT_NEAR(Vec3::Dot(w - cam.GetTransform().Position(), cam.GetTransform().Forward()), s.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    Camera& cam = Make({1, 1, 1}, Quat::Euler(0, 90, 0));  // looking along +x
    Ray centre = cam.ScreenPointToRay(Vec2(270, 480));
    EXPECT_TRUE(Near(centre.direction, {1, 0, 0}, 1e-3f));
    EXPECT_TRUE(Near(centre.origin, {1 + cam.NearClipPlane(), 1, 1}, 1e-3f));
    Vec2 corner(0, 960);
    Ray r = cam.ScreenPointToRay(corner);
    // The ray slants and starts on the near plane, so 10 units along it is not depth 10; only x
    // and y are compared below.
    Vec3 far = r.GetPoint(10);
    Vec3 s = cam.WorldToScreenPoint(far);
    EXPECT_NEAR(s.x, corner.x, 0.02f);
    EXPECT_NEAR(s.y, corner.y, 0.02f);
    EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSize) {
    Camera& cam = Make({0, 0, 0});
    cam.SetTargetTexture(std::make_shared<RenderTexture>(128, 64, 16));
    EXPECT_EQ(cam.PixelWidth(), 128);
    EXPECT_EQ(cam.PixelHeight(), 64);
    // Straight ahead is now the middle of the 128 x 64 texture, not (270, 480) of the screen.
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 3}), {64, 32, 3}, 1e-3f));
}

TEST_F(CameraTest, MainIsTheEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& other = Make({0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr) << "an untagged camera is not the main one";
    Camera& main = Make({0, 0, 0});
    main.GetSceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the inactive object alone explains the next null.
    main.SetEnabled(true);
    main.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The first tagged camera is still inactive here, so the lookup has to pass over it to find
    // this one.
    other.GetSceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &other);
    // The reference to this camera dangles from here on and must not be used again.
    DestroyImmediate(other.GetSceneObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}
