// The debug view lays a translucent sheet over the walkable ground, seen from above.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshDebugView.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Renders to a 128 x 128 picture and reads colours at world positions. At looks in px, which holds
// the last frame stored there, so a test must Step and then assign ReadFrame() to px before it
// reads.
class NavMeshPictureTest : public testsupport::OffscreenPictureTest<128, 128> {
  protected:
    // A grey 20 x 20 floor and a red wall, each a box collider with a matching unlit cube.
    static void Solid(const std::string& name, SceneObject& parent, Vec3 centre, Vec3 size, Rgba colour) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        o.GetTransform().SetPosition(centre);
        o.AddComponent<BoxCollider>().SetSize(size);
        // The size goes to the collider and to the scale of a separate child, so the holder keeps
        // scale 1. Scaling the holder as well would apply the size twice.
        SceneObject& look = SceneObject::Create(name + " look");
        look.GetTransform().SetParent(&o.GetTransform(), false);
        look.GetTransform().SetLocalScale(size);
        MeshRenderer& r = look.AddComponent<MeshRenderer>();
        r.SetMesh(PrimitiveType::Cube);
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, colour));
    }
    Rgba At(Camera& cam, Vec3 world) {
        // Projects the world point with the camera and rounds to the nearest pixel, so the sampled
        // points should lie well away from edges between colours.
        const Vec3 s = cam.WorldToScreenPoint(world);
        return OffscreenPictureTest::At(px, static_cast<int>(std::lround(s.x)),
                                        static_cast<int>(std::lround(s.y)));
    }
    std::vector<std::uint8_t> px;
};

TEST_F(NavMeshPictureTest, TheSheetTintsTheWalkableGroundAndNothingElse) {
    Engine engine;
    // Fog would mix its own colour into the pixels, and the expected values are the plain material
    // colours.
    RenderSettings::SetFog(false);
    SceneObject& cam = SceneObject::Create("Cam");
    cam.GetTransform().SetPositionAndRotation({0, 24, 0}, Quat::Euler(90, 0, 0));  // looking straight down
    Camera& camera = cam.AddComponent<Camera>();
    camera.SetClearFlags(CameraClear::SolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});

    SceneObject& level = SceneObject::Create("Level");
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
    Solid("Ground", level, {0, -0.5f, 0}, {20, 1, 20}, {0.5f, 0.5f, 0.5f, 1});
    Solid("Wall", level, {0, 1, 0}, {1, 2, 6}, {0.8f, 0.1f, 0.1f, 1});
    NavMeshDebugView& view = level.AddComponent<NavMeshDebugView>();
    view.SetColor({0, 0, 1, 0.5f});
    ASSERT_TRUE(surface.BuildNavMesh());

    engine.Step();
    px = ReadFrame();
    const Rgba grey = At(camera, {0.8f, 0, 0});
    EXPECT_NEAR(grey.b, 0.5f, 0.05f) << "the view is off until enabled";

    view.SetEnabled(true);
    engine.Step();
    // px still holds the picture without the sheet, so it has to be read again after the Step that
    // draws it.
    px = ReadFrame();
    struct Case {
        const char* what;
        Vec3 at;
        Rgba expected;
    };
    // Blue at alpha 0.5 over grey 0.5 gives 0.5 x 0.5 = 0.25 for red and green, and 0.25 + 0.5 =
    // 0.75 for blue. The wall's face is at x = 0.5, so with a radius of 0.5 the sheet starts at
    // 1.0 and leaves 0.8 bare; at the rim it stops at 9.5, short of 9.8. The wall's top is 1 wide,
    // and the radius taken from both sides leaves nothing.
    const Case cases[] = {
        {"open ground, tinted", {5, 0, 3}, {0.25f, 0.25f, 0.75f, 1}},
        {"open ground across the wall, tinted", {-5, 0, -3}, {0.25f, 0.25f, 0.75f, 1}},
        {"the wall's top, untinted", {0, 2, 0}, {0.8f, 0.1f, 0.1f, 1}},
        {"beside the wall within the radius, untinted", {0.8f, 0, 0}, {0.5f, 0.5f, 0.5f, 1}},
        {"the floor's rim, untinted", {9.8f, 0, 0}, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        const Rgba got = At(camera, c.at);
        EXPECT_NEAR(got.r, c.expected.r, 0.06f) << c.what;
        EXPECT_NEAR(got.g, c.expected.g, 0.06f) << c.what;
        EXPECT_NEAR(got.b, c.expected.b, 0.06f) << c.what;
    }
}

}  // namespace
