// Screen, world and rectangle coordinates on overlay and camera canvases: what the game uses
// to put a "+500" over an enemy and to find where the reticle is.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectUtility.h"

using namespace engine;
using uitest::Near;

namespace {

class CoordinatesTest : public ::testing::Test {
  protected:
    uitest::ScreenSize screen{540, 960};
    Engine engine;
};

TEST_F(CoordinatesTest, AnOverlayCanvasMapsScreenPixelsToItsUnits) {
    Canvas& canvas = uitest::MakeCanvas();
    canvas.Refresh();
    RectTransform& panel =
        uitest::MakeRect(canvas.Rect(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    Vec2 local;
    // Canvas units are two pixels here; the canvas's origin is the screen centre.
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(canvas.Rect(), {270, 480}, nullptr, local));
    EXPECT_TRUE(Near(local, {0, 0}));
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(canvas.Rect(), {0, 0}, nullptr, local));
    EXPECT_TRUE(Near(local, {-540, -960}));
    // The panel's pivot is its lower-left corner at canvas (100, 200) = screen (50, 100).
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(panel, {60, 130}, nullptr, local));
    EXPECT_TRUE(Near(local, {20, 60}));
    EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(panel, {60, 130}, nullptr));
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(panel, {40, 130}, nullptr));

    // Placing an element at a local point puts it under that screen point.
    RectTransform& marker =
        uitest::MakeRect(canvas.Rect(), "Marker", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(canvas.Rect(), {400, 700}, nullptr, local));
    marker.GetTransform().SetLocalPosition({local.x, local.y, 0});
    EXPECT_TRUE(Near(RectUtility::WorldToScreenPoint(nullptr, marker.GetTransform().Position()), {400, 700}));
}

TEST_F(CoordinatesTest, ACameraCanvasGoesThroughItsUiCamera) {
    // The main camera looks at the world; the UI camera (elsewhere) carries the canvas.
    SceneObject& mainObject = SceneObject::Create("Main Camera");
    mainObject.GetTransform().SetPosition({0, 2, -10});
    Camera& main = mainObject.AddComponent<Camera>();
    SceneObject& uiObject = SceneObject::Create("UI Camera");
    uiObject.GetTransform().SetPosition({100, 0, 0});
    uiObject.GetTransform().SetEulerAngles({0, 30, 0});
    Camera& ui = uiObject.AddComponent<Camera>();
    ui.SetClearFlags(CameraClear::DepthOnly);

    Canvas& canvas = uitest::MakeCanvas();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&ui);
    canvas.SetPlaneDistance(50);
    canvas.Refresh();
    EXPECT_EQ(canvas.EventCamera(), &ui);
    // The canvas fills the UI camera's view: its corners land on the screen's corners.
    Vec3 corners[4];
    canvas.Rect().GetWorldCorners(corners);
    EXPECT_TRUE(Near(RectUtility::WorldToScreenPoint(&ui, corners[0]), {0, 0}, 0.05f));
    EXPECT_TRUE(Near(RectUtility::WorldToScreenPoint(&ui, corners[2]), {540, 960}, 0.05f));

    // A world point seen by the main camera, brought under the same screen point on the canvas.
    Vec2 screen = RectUtility::WorldToScreenPoint(&main, {1.5f, 3, 4});
    Vec2 local;
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(canvas.Rect(), screen, &ui, local));
    Image& plus = uitest::MakePanel(canvas.Rect(), "+500", {0, 0}, {60, 60});
    plus.Rect().SetAnchoredPosition3D({local.x, local.y, 0});
    EXPECT_TRUE(Near(RectUtility::WorldToScreenPoint(&ui, plus.GetTransform().Position()), screen, 0.05f));
    // And the pointer finds it there.
    std::vector<RaycastResult> hits;
    EventSystem::Raycast(screen, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().object.Get(), &plus.GetSceneObject());

    // Without its camera the canvas is an overlay again.
    ui.SetEnabled(false);
    canvas.Refresh();
    EXPECT_EQ(canvas.EventCamera(), nullptr);
    EXPECT_TRUE(Near(canvas.Rect().WorldRect().Max(), {540, 960}, 0.05f));
}

}  // namespace
