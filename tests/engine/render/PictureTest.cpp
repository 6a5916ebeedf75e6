// Renders a small scene off screen and checks what a player would see at known places.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PictureScene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Water.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/Expectations.h"

using namespace engine;
using testsupport::Near;

namespace {

class PictureTest : public testsupport::OffscreenPictureTest<240, 320> {
  protected:
    Rgba AtWorld(const std::vector<std::uint8_t>& rgba, Camera& cam, Vec3 world) const {
        Vec3 s = cam.WorldToScreenPoint(world);
        return At(rgba, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    }
};

}  // namespace

TEST_F(PictureTest, TheTestSceneShowsSkyGroundShapesOutlineParticlesAndRenderTexture) {
    Engine engine;
    PictureScene scene = BuildPictureScene();
    engine.Step();
    std::vector<std::uint8_t> px;
    window->ReadPixels(px);
    Camera& cam = *scene.camera;
    const int w = window->Width(), h = window->Height();

    // Sky at the top: the gradient leans to its top colour, blue over red.
    Rgba top = At(px, w / 2, h - 2);
    EXPECT_GT(top.b, 0.8f);
    EXPECT_LT(top.r, 0.6f);
    EXPECT_GT(top.b - top.r, 0.3f);
    // Ground at the bottom: the lit green plane.
    Rgba bottom = At(px, w / 2, 2);
    EXPECT_GT(bottom.g, bottom.r + 0.15f);
    EXPECT_GT(bottom.g, bottom.b + 0.15f);

    // Each shape where the camera projects it.
    EXPECT_TRUE(Near(AtWorld(px, cam, scene.redCube), {1, 0, 0}, 0.06f)) << "unlit red cube";
    Rgba blue = AtWorld(px, cam, scene.blueSphere);
    EXPECT_GT(blue.b, 0.5f);
    EXPECT_LT(blue.r, 0.3f);
    EXPECT_LT(blue.g, 0.3f);
    Rgba white = AtWorld(px, cam, scene.outlinedSphere);
    EXPECT_GT(white.r, 0.7f);
    EXPECT_GT(white.g, 0.7f) << "the outline must not cover its own object";

    // The outline: magenta just outside the sphere's silhouette, nothing of it further out.
    Vec3 c = cam.WorldToScreenPoint(scene.outlinedSphere);
    Vec3 edge = cam.WorldToScreenPoint(scene.outlinedSphere + cam.GetTransform().Right() * 0.5f);
    float radius = edge.x - c.x;
    ASSERT_GT(radius, 5.0f);
    for (int side : {-1, 1}) {
        int x = static_cast<int>(std::lround(c.x + side * (radius + 2.5f)));
        EXPECT_TRUE(Near(At(px, x, static_cast<int>(std::lround(c.y))), scene.outlineColor, 0.08f))
            << "outline on side " << side;
        int far = static_cast<int>(std::lround(c.x + side * (radius + scene.outlineWidth + 4.0f)));
        EXPECT_FALSE(Near(At(px, far, static_cast<int>(std::lround(c.y))), scene.outlineColor, 0.2f))
            << "outline too wide on side " << side;
    }
    Rgba above =
        At(px, static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y + radius + 2.5f)));
    EXPECT_TRUE(Near(above, scene.outlineColor, 0.08f)) << "outline above the sphere";

    // The particle burst: a soft yellow disc at the emitter.
    EXPECT_TRUE(Near(AtWorld(px, cam, scene.particles), {1, 0.85f, 0.1f}, 0.08f)) << "particle burst";

    // The render texture on its quad: the texture camera's orange cube in the middle, its
    // cyan background at the rim.
    EXPECT_TRUE(Near(AtWorld(px, cam, scene.rtQuad), {1, 0.5f, 0}, 0.08f)) << "render texture centre";
    Vec3 rim = scene.rtQuad + Vec3(0.4f, 0.4f, 0) * scene.rtQuadSize;
    EXPECT_TRUE(Near(AtWorld(px, cam, rim), {0, 1, 1}, 0.08f)) << "render texture corner";

    // A cube on a layer the main camera does not draw leaves the sky visible.
    Rgba culled = AtWorld(px, cam, scene.culledCube);
    EXPECT_LT(culled.g, culled.b) << "layer-culled cube was drawn";

    // Fog: a red cube far beyond the fog's end is the fog colour.
    EXPECT_TRUE(Near(AtWorld(px, cam, scene.farCube), RenderSettings::FogColor(), 0.05f))
        << "fogged far cube";
}

TEST_F(PictureTest, AnOutlineDisappearsWhenDisabledAndAStoppedClearedEffectLeavesNothing) {
    Engine engine;
    PictureScene scene = BuildPictureScene();
    scene.outline->SetEnabled(false);
    scene.effect->Stop(true);
    engine.Step();
    std::vector<std::uint8_t> px;
    window->ReadPixels(px);
    Camera& cam = *scene.camera;
    Vec3 c = cam.WorldToScreenPoint(scene.outlinedSphere);
    Vec3 edge = cam.WorldToScreenPoint(scene.outlinedSphere + cam.GetTransform().Right() * 0.5f);
    Rgba beside =
        At(px, static_cast<int>(std::lround(c.x + edge.x - c.x + 2.5f)), static_cast<int>(std::lround(c.y)));
    EXPECT_FALSE(Near(beside, scene.outlineColor, 0.2f));
    Rgba p = AtWorld(px, cam, scene.particles);
    EXPECT_FALSE(Near(p, {1, 0.85f, 0.1f}, 0.2f));
    EXPECT_EQ(engine.GetSystem<RenderSystem>().Stats().particles, 0);
}

TEST_F(PictureTest, ObjectsOutsideTheViewAreNotDrawn) {
    Engine engine;
    auto& c = SceneObject::Create("Cam");
    c.AddComponent<Camera>().SetClearFlags(CameraClear::SolidColor);
    auto cube = [](Vec3 p, float scale) {
        auto& o = SceneObject::Create("Cube");
        o.GetTransform().SetPosition(p);
        o.GetTransform().SetLocalScale(Vec3::One() * scale);
        o.AddComponent<MeshRenderer>().SetMesh(PrimitiveType::Cube);
    };
    cube({0, 0, 5}, 1);     // ahead
    cube({0, 0, -5}, 1);    // behind
    cube({40, 0, 5}, 1);    // far to the right
    cube({9, 0, 5}, 14);    // its centre is outside, but a big cube still reaches into view
    cube({0, 0, 2000}, 1);  // beyond the far plane
    engine.Step();
    EXPECT_EQ(engine.GetSystem<RenderSystem>().Stats().drawCalls, 2);
}

TEST_F(PictureTest, CamerasDrawInDepthOrderAndADisabledCameraDrawsNothing) {
    Engine engine;
    auto& a = SceneObject::Create("Back");
    Camera& back = a.AddComponent<Camera>();
    back.SetClearFlags(CameraClear::SolidColor);
    back.SetBackgroundColor({1, 0, 0, 1});
    back.SetDepth(0);
    auto& b = SceneObject::Create("Front");
    Camera& front = b.AddComponent<Camera>();
    front.SetClearFlags(CameraClear::SolidColor);
    front.SetBackgroundColor({0, 0, 1, 1});
    front.SetDepth(-1);  // lower depth draws first, so the red one ends on top
    engine.Step();
    std::vector<std::uint8_t> px;
    window->ReadPixels(px);
    EXPECT_TRUE(Near(At(px, 10, 10), {1, 0, 0}, 0.06f));
    back.SetEnabled(false);
    engine.Step();
    window->ReadPixels(px);
    EXPECT_TRUE(Near(At(px, 10, 10), {0, 0, 1}, 0.06f));
}

namespace {
/// An overlay that notes when it ran and with what screen size.
struct CornerOverlay : IOverlayPass {
    CornerOverlay(std::vector<std::string>& log, std::string name, int order, Rgba color)
        : log(log), name(std::move(name)), order(order), color(color) {}
    void DrawOverlay(int width, int height) override {
        log.push_back(name + " " + std::to_string(width) + "x" + std::to_string(height));
        // Changing the camera only shows next frame: proof that the pass ran after it drew.
        cam->SetBackgroundColor(color);
    }
    int OverlayOrder() const override { return order; }
    std::vector<std::string>& log;
    std::string name;
    int order;
    Rgba color;
    Camera* cam = nullptr;
};
}  // namespace

TEST_F(PictureTest, OverlayPassesRunAfterTheCamerasInTheirOrder) {
    std::vector<std::string> log;
    Engine engine;
    auto& o = SceneObject::Create("Cam");
    Camera& cam = o.AddComponent<Camera>();
    cam.SetClearFlags(CameraClear::SolidColor);
    cam.SetBackgroundColor({0, 1, 0, 1});
    CornerOverlay late(log, "late", 10, {1, 0, 0, 1}), early(log, "early", -5, {0, 0, 1, 1});
    late.cam = early.cam = &cam;
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    rs.AddOverlayPass(late);
    rs.AddOverlayPass(early);
    engine.Step();
    std::string size = std::to_string(window->Width()) + "x" + std::to_string(window->Height());
    EXPECT_EQ(log, (std::vector<std::string>{"early " + size, "late " + size}));
    std::vector<std::uint8_t> px;
    window->ReadPixels(px);
    EXPECT_TRUE(Near(At(px, 5, 5), {0, 1, 0}, 0.06f)) << "the camera drew before the overlays changed it";
    rs.RemoveOverlayPass(early);
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late " + size}));
    rs.RemoveOverlayPass(late);
}

TEST_F(PictureTest, WaterShowsItsDeepColourFaceOnAndItsShallowColourAtGrazingAngles) {
    Engine engine;
    RenderSettings::SetFog(false);
    auto& c = SceneObject::Create("Cam");
    c.GetTransform().SetPosition({0, 0.3f, -5});
    Camera& cam = c.AddComponent<Camera>();
    cam.SetClearFlags(CameraClear::SolidColor);
    cam.SetBackgroundColor({0, 0, 0, 1});
    auto water = [](Vec3 pos, Vec3 euler, Vec3 scale) {
        auto& o = SceneObject::Create("Water");
        o.GetTransform().SetPosition(pos);
        o.GetTransform().SetEulerAngles(euler);
        o.GetTransform().SetLocalScale(scale);
        o.AddComponent<MeshRenderer>().SetMesh(PrimitiveType::Quad);
        Water& w = o.AddComponent<Water>();
        w.SetWaterColor({0, 0, 0.6f, 1});
        w.SetShallowColor({0, 1, 0.6f, 1});
        w.ApplyProperties();
    };
    water({0, 1.2f, 0}, {0, 0, 0}, {2, 1, 1});  // upright, facing the camera
    water({0, 0, 0}, {90, 0, 0}, {6, 12, 1});   // flat, seen almost edge-on
    engine.Step();
    std::vector<std::uint8_t> px;
    window->ReadPixels(px);
    Rgba faceOn = AtWorld(px, cam, {0, 1.2f, 0});
    EXPECT_LT(faceOn.g, 0.15f);
    EXPECT_GT(faceOn.b, 0.5f);
    Rgba grazing = AtWorld(px, cam, {0, 0, 4});
    EXPECT_GT(grazing.g, 0.6f) << "shallow colour towards the horizon";
}
