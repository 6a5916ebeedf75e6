// The screen tint blends its colour over the finished frame, off screen like the other pictures.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenTint.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/Expectations.h"

using namespace engine;

namespace {

using testsupport::Near;

// Renders a two-colour scene, lays ScreenTint passes over it, and compares the centre and corner
// pixels with a blend worked out on the CPU. BuildScene puts the cube at the centre and leaves the
// corner to the background, so two samples cover both colours. Frame steps the engine before it
// reads, so a tint changed beforehand shows in the pixels it returns.
class ScreenTintTest : public testsupport::OffscreenPictureTest<96, 128> {
  protected:
    // A grey-blue background with an unlit orange cube in the middle of the screen.
    void BuildScene() {
        // Fog would shift the cube away from the exact CUBE colour that the expected blends start
        // from.
        RenderSettings::SetFog(false);
        SceneObject& c = SceneObject::Create("Cam");
        c.GetTransform().SetPosition({0, 0, -4});
        Camera& cam = c.AddComponent<Camera>();
        cam.SetClearFlags(CameraClear::SolidColor);
        cam.SetBackgroundColor(BACKGROUND);
        SceneObject& cube = SceneObject::Create("Cube");
        MeshRenderer& r = cube.AddComponent<MeshRenderer>();
        r.SetMesh(PrimitiveType::Cube);
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, CUBE));
    }
    static std::vector<std::uint8_t> Frame(Engine& engine) {
        engine.Step();
        return ReadFrame();
    }

    static constexpr Rgba BACKGROUND{0.2f, 0.4f, 0.8f, 1.0f};
    static constexpr Rgba CUBE{1.0f, 0.6f, 0.2f, 1.0f};
};

Rgba Over(Rgba tint, Rgba below) {
    float a = std::clamp(tint.a, 0.0f, 1.0f);
    return Rgba::Lerp(below, tint, a).WithAlpha(1.0f);
}

}  // namespace

TEST_F(ScreenTintTest, TheColourIsBlendedByItsAlphaOverTheWholeFrame) {
    struct Case {
        const char* name;
        Rgba tint;
    };
    const Case cases[] = {
        {"half black", {0, 0, 0, 0.5f}},
        {"quarter white", {1, 1, 1, 0.25f}},
        {"opaque red", {1, 0, 0, 1}},
        {"alpha above one covers fully", {0, 1, 0, 3.0f}},
        {"alpha 0 shows nothing", {1, 1, 1, 0}},
        {"negative alpha shows nothing", {1, 1, 1, -0.5f}},
        {"NaN alpha shows nothing", {1, 1, 1, std::nanf("")}},
    };
    Engine engine;
    BuildScene();
    // Taken before the tint is added: the baseline that invisible tints have to reproduce.
    const auto plain = Frame(engine);
    ASSERT_TRUE(Near(Centre(plain), CUBE));
    ASSERT_TRUE(Near(Corner(plain), BACKGROUND));

    ScreenTint tint;
    engine.GetSystem<RenderSystem>().AddOverlayPass(tint);
    for (const Case& c : cases) {
        tint.SetColour(c.tint);
        const auto px = Frame(engine);
        const Rgba want = std::isnan(c.tint.a) ? Rgba(1, 1, 1, 0) : c.tint;
        EXPECT_TRUE(Near(Centre(px), Over(want, CUBE))) << c.name << " (centre)";
        EXPECT_TRUE(Near(Corner(px), Over(want, BACKGROUND))) << c.name << " (corner)";
        if (!tint.IsVisible()) {
            // Compares whole frames byte for byte, which is stricter than the two samples within a
            // tolerance.
            EXPECT_EQ(px, plain) << c.name << ": an invisible tint changed the picture";
        }
    }
    // The render system refers to the caller's object, and tint is destroyed before engine, so it
    // has to be removed before the scope ends.
    engine.GetSystem<RenderSystem>().RemoveOverlayPass(tint);
}

TEST_F(ScreenTintTest, TheTopOrderCoversOverlaysDrawnBeforeAndAfterItWasAdded) {
    Engine engine;
    BuildScene();
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    ScreenTint fade;  // TOP_ORDER
    fade.SetColour({0, 0, 0, 0.5f});
    ScreenTint earlyUi(0), lateUi(100);  // stand-ins for UI canvases, solid white
    earlyUi.SetColour(Rgba::White());
    lateUi.SetColour(Rgba::White());
    rs.AddOverlayPass(earlyUi);
    rs.AddOverlayPass(fade);
    rs.AddOverlayPass(lateUi);  // added later, still drawn under the fade
    const auto px = Frame(engine);
    // Half black over solid white is 0.5. Had lateUi been drawn after the fade, these pixels would
    // be 1.0.
    EXPECT_TRUE(Near(Centre(px), {0.5f, 0.5f, 0.5f, 1})) << "the fade darkens the white UI";
    EXPECT_TRUE(Near(Corner(px), {0.5f, 0.5f, 0.5f, 1}));
    rs.RemoveOverlayPass(earlyUi);
    rs.RemoveOverlayPass(fade);
    rs.RemoveOverlayPass(lateUi);
}

// A plain TEST without the picture fixture, so no window or GL context is set up. Both the direct
// call and a full engine step have to cope with that.
TEST(ScreenTintHeadless, WithoutAContextItKeepsItsColourAndDrawsNothing) {
    Engine engine;
    ScreenTint tint;
    tint.SetColour({0.1f, 0.2f, 0.3f, 0.4f});
    engine.GetSystem<RenderSystem>().AddOverlayPass(tint);
    tint.DrawOverlay(100, 100);  // no context: returns without touching GL
    engine.Step();
    EXPECT_EQ(tint.Colour(), Rgba(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(engine.GetSystem<RenderSystem>().Stats().cameras, 0);
    engine.GetSystem<RenderSystem>().RemoveOverlayPass(tint);
}
