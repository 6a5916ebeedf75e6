// The HUD drawn over a 3D view off screen: panels, glyphs, icons, blending, fills, the scene
// fade on top, and the draw calls it takes. CATCHBACK_UI_PNG=file writes the picture.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenTint.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/HudScene.h"

using namespace engine;

namespace {

constexpr Rgba SKY{0.55f, 0.82f, 0.98f, 1};
constexpr Rgba GROUND{0.95f, 0.93f, 0.86f, 1};

class UiPictureTest : public testsupport::OffscreenPictureTest<360, 640> {
  protected:
    void SetUp() override {
        OffscreenPictureTest::SetUp();
        RenderSettings::SetFog(false);
        SceneObject& c = SceneObject::Create("Main Camera");
        c.SetTag("MainCamera");
        c.GetTransform().SetPosition({0, 2, -6});
        c.GetTransform().LookAt(Vec3(0, 0, 4));
        Camera& cam = c.AddComponent<Camera>();
        cam.SetClearFlags(CameraClear::SolidColor);
        cam.SetBackgroundColor(SKY);
        SceneObject& ground = SceneObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 6});
        ground.GetTransform().SetLocalScale({40, 1, 40});
        auto& r = ground.AddComponent<MeshRenderer>();
        r.SetMesh(PrimitiveType::Cube);
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, GROUND));
        hud = BuildHudScene();
        hud.canvas->Refresh();
    }
    std::vector<std::uint8_t> Frame() {
        engine.Step();
        auto px = ReadFrame();
        if (const char* png = std::getenv("CATCHBACK_UI_PNG"))
            WritePng(png, window->Width(), window->Height(), px);
        return px;
    }
    // The pixel at a point given in canvas units from the bottom left (the canvas is 1080 x 1920
    // on this 360 x 640 screen).
    static Rgba AtCanvas(const std::vector<std::uint8_t>& px, float x, float y) {
        return At(px, static_cast<int>(x / 3.0f), static_cast<int>(y / 3.0f));
    }
    // Screen pixels of a graphic's rectangle, inset by `inset` pixels.
    static Rect ScreenRect(const Graphic& g, float inset = 0) {
        Rect r = g.Rect().WorldRect();
        return {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
    }

    Engine engine;
    HudScene hud;
};

::testing::AssertionResult Near(Rgba got, Rgba want, float tol = 0.03f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

Rgba Over(Rgba top, Rgba below) {
    return Rgba::Lerp(below, top, top.a).WithAlpha(1);
}

// Counts the pixels of a screen rectangle near a colour.
int CountNear(const std::vector<std::uint8_t>& px, int width, int height, const Rect& r, Rgba c,
              float tol = 0.08f) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            Rgba p{px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f};
            if (std::fabs(p.r - c.r) <= tol && std::fabs(p.g - c.g) <= tol && std::fabs(p.b - c.b) <= tol)
                ++n;
        }
    return n;
}

TEST_F(UiPictureTest, PanelsAndLabelsDrawOverTheView) {
    auto px = Frame();
    const int w = window->Width(), h = window->Height();
    // The 3D view is there between the UI.
    EXPECT_TRUE(Near(AtCanvas(px, 540, 1500), SKY));
    EXPECT_TRUE(Near(AtCanvas(px, 100, 300), GROUND));

    // Opaque panels show their colour where no text covers them: the badge's left cap, the
    // pill's right cap, the button's rim.
    Rect badge = ScreenRect(*hud.levelBadge);
    EXPECT_TRUE(
        Near(At(px, static_cast<int>(badge.x + 6), static_cast<int>(badge.Center().y)), HudScene::BADGE));
    Rect pill = ScreenRect(*hud.xpPill);
    EXPECT_TRUE(
        Near(At(px, static_cast<int>(pill.XMax() - 6), static_cast<int>(pill.Center().y)), HudScene::PILL));
    Rect gear = ScreenRect(*hud.settingsButton);
    EXPECT_TRUE(
        Near(At(px, static_cast<int>(gear.Center().x), static_cast<int>(gear.y + 3)), HudScene::WHITE));
    // Rounded corners: the very corner of the badge is the view behind it.
    EXPECT_FALSE(Near(At(px, static_cast<int>(badge.x + 1), static_cast<int>(badge.YMax() - 1)),
                      HudScene::BADGE, 0.1f));

    // The label's glyphs: white ink and violet outline inside the badge, the badge colour
    // between the letters.
    Rect label = ScreenRect(*hud.levelBadge, 4);
    EXPECT_GT(CountNear(px, w, h, label, HudScene::WHITE), 60);
    EXPECT_GT(CountNear(px, w, h, label, HudScene::INK, 0.12f), 30);
    EXPECT_GT(CountNear(px, w, h, label, HudScene::BADGE), 200);
    // The star icon in its tagged yellow.
    EXPECT_GT(CountNear(px, w, h, ScreenRect(*hud.xpPill, 4), {1.0f, 0.88f, 0.3f}, 0.1f), 20);
    // The tap-to-play call over the ground.
    EXPECT_GT(CountNear(px, w, h, ScreenRect(*hud.tapText), HudScene::WHITE), 300);

    // The half-transparent toast blends over the ground; its text over the toast.
    Rect toast = ScreenRect(*hud.toast);
    EXPECT_TRUE(Near(At(px, static_cast<int>(toast.x + 8), static_cast<int>(toast.Center().y)),
                     Over(HudScene::TOAST, GROUND)));

    // The bar: fill up to 65 % of the inner width, the dark back after it.
    Rect fill = ScreenRect(*hud.barFill);
    int fillY = static_cast<int>(fill.Center().y);
    EXPECT_TRUE(Near(At(px, static_cast<int>(fill.x + fill.width * 0.3f), fillY), HudScene::FILL));
    EXPECT_FALSE(Near(At(px, static_cast<int>(fill.x + fill.width * 0.8f), fillY), HudScene::FILL, 0.15f));

    // The round timer: filled clockwise from the top for 70 % of the turn, so the upper right is
    // yellow and the upper left (the last 30 %) is not.
    Rect timer = ScreenRect(*hud.timer);
    Vec2 c = timer.Center();
    float rr = timer.width * 0.3f;
    EXPECT_TRUE(Near(At(px, static_cast<int>(c.x + rr * 0.7f), static_cast<int>(c.y + rr * 0.7f)),
                     {1.0f, 0.84f, 0.25f}));
    EXPECT_FALSE(Near(At(px, static_cast<int>(c.x - rr * 0.7f), static_cast<int>(c.y + rr * 0.7f)),
                      {1.0f, 0.84f, 0.25f}, 0.15f));

    // Panels, text and icons share the atlas: the whole HUD is one draw call.
    EXPECT_EQ(hud.canvas->DrawCallCount(), 1);
}

TEST_F(UiPictureTest, CanvasGroupAlphaFadesAndTheSceneFadeCoversTheUi) {
    // Without its shadow, so that only the sky is behind the badge's edge.
    hud.levelBadge->SetShadowColor(Rgba::Clear());
    auto& group = hud.levelBadge->GetSceneObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    auto px = Frame();
    Rect badge = ScreenRect(*hud.levelBadge);
    Vec2 probe{badge.x + 6, badge.Center().y};
    Rgba behind = At(px, static_cast<int>(probe.x), static_cast<int>(probe.y));
    EXPECT_TRUE(Near(behind, Over(HudScene::BADGE.WithAlpha(0.5f), SKY), 0.04f));

    // A fade at the top order lays its colour over the UI too.
    ScreenTint fade;
    fade.SetColour({0, 0, 0, 0.5f});
    engine.GetSystem<RenderSystem>().AddOverlayPass(fade);
    group.SetAlpha(1.0f);
    px = Frame();
    EXPECT_TRUE(Near(At(px, static_cast<int>(probe.x), static_cast<int>(probe.y)),
                     Over({0, 0, 0, 0.5f}, HudScene::BADGE)));
    fade.SetColour({0, 0, 0, 1});
    px = Frame();
    EXPECT_TRUE(Near(At(px, static_cast<int>(probe.x), static_cast<int>(probe.y)), Rgba::Black()));
    engine.GetSystem<RenderSystem>().RemoveOverlayPass(fade);
}

TEST_F(UiPictureTest, HigherSortOrderDrawsOnTopAndNothingIsSentWhileNothingChanges) {
    // A second canvas with a red square over the badge, first below the HUD, then above it.
    RectTransform& root = RectTransform::Create("Over");
    Canvas& over = root.GetSceneObject().AddComponent<Canvas>();
    over.SetSortOrder(-1);
    RectTransform& sq = RectTransform::Create("Square", &root);
    Rect badge = ScreenRect(*hud.levelBadge);
    sq.SetAnchors(AnchorPreset::BottomLeft);
    sq.SetPivot({0.5f, 0.5f});
    sq.SetAnchoredPosition({badge.x + 6, badge.Center().y});
    sq.SetSizeDelta({6, 6});
    sq.GetSceneObject().AddComponent<Image>().SetColor(Rgba::Red());
    Vec2 probe{badge.x + 6, badge.Center().y};

    auto px = Frame();
    EXPECT_TRUE(Near(At(px, static_cast<int>(probe.x), static_cast<int>(probe.y)), HudScene::BADGE));
    over.SetSortOrder(10);
    px = Frame();
    EXPECT_TRUE(Near(At(px, static_cast<int>(probe.x), static_cast<int>(probe.y)), Rgba::Red()));

    Frame();
    EXPECT_EQ(hud.canvas->UploadedLastDraw(), 0u);
    EXPECT_EQ(hud.canvas->RebuiltLastRefresh(), 0);
    hud.xpText->SetText("<color=#ffe14d><icon=star></color> 1,300");
    Frame();
    EXPECT_GT(hud.canvas->UploadedLastDraw(), 0u);
    EXPECT_EQ(hud.canvas->RebuiltLastRefresh(), 1);
}

}  // namespace
