// Rect layout: anchors, pivots, size deltas, the canvas scaler and when layout work happens.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using uitest::Near;

namespace {

TEST(LayoutTest, ScalerSizesTheCanvasForThePortraitReference) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 canvasSize;
    } cases[] = {
        {540, 960, 0.0f, 0.5f, {1080, 1920}},
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},
        {1080, 1920, 1.0f, 1.0f, {1080, 1920}},
        // A taller phone: matching the width keeps 1080 units across, matching the height keeps
        // 1920 up, and half-way blends on a logarithmic scale.
        {1080, 2400, 0.0f, 1.0f, {1080, 2400}},
        {1080, 2400, 1.0f, 1.25f, {864, 1920}},
        {1080, 2400, 0.5f, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        uitest::ScreenSize screen(c.w, c.h);
        Engine engine;
        Canvas& canvas = uitest::MakeCanvas("Canvas", c.match);
        canvas.Refresh();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_TRUE(Near(canvas.Rect().Size(), c.canvasSize, 0.05f));
        // The canvas covers the screen exactly, in pixels.
        Rect world = canvas.Rect().WorldRect();
        EXPECT_TRUE(Near(world.Min(), {0, 0}, 0.05f));
        EXPECT_TRUE(Near(world.Max(), {static_cast<float>(c.w), static_cast<float>(c.h)}, 0.05f));
    }
}

TEST(LayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // On a 540 x 960 screen the canvas is 1080 x 1920 units at half a pixel each.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 rectSize;
        Vec2 screenMin;  // lower-left corner in pixels
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {200, 100}, {220, 455}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {40, -60},
         {300, 120},
         {300, 120},
         {20, 870}},
        {"bottom-right, pivot bottom-right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-20, 40},
         {100, 100},
         {100, 100},
         {480, 20}},
        {"stretched with 50 margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -100},
         {980, 1820},
         {25, 25}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {1080, 200}, {0, 860}},
        {"pivot moves the box, not the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {200, 100},
         {270, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::ScreenSize screen(540, 960);
        Engine engine;
        Canvas& canvas = uitest::MakeCanvas();
        canvas.Refresh();
        RectTransform& r =
            uitest::MakeRect(canvas.Rect(), "R", c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        EXPECT_TRUE(Near(r.Size(), c.rectSize));
        EXPECT_TRUE(Near(r.WorldRect().Min(), c.screenMin));
        EXPECT_TRUE(Near(r.AnchoredPosition(), c.position));
    }
}

TEST(LayoutTest, OffsetsAndStretchKeepTheOppositeEdges) {
    uitest::ScreenSize screen(1080, 1920);
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas();
    canvas.Refresh();
    RectTransform& r = RectTransform::Create("R", &canvas.Rect());
    r.Stretch(10, 20, 30, 40);
    EXPECT_TRUE(Near(r.WorldRect().Min(), {10, 40}));
    EXPECT_TRUE(Near(r.WorldRect().Max(), {1050, 1900}));
    r.SetOffsetMin({100, 100});
    EXPECT_TRUE(Near(r.WorldRect().Min(), {100, 100}));
    EXPECT_TRUE(Near(r.WorldRect().Max(), {1050, 1900}));
    r.SetOffsetMax({-100, -100});
    EXPECT_TRUE(Near(r.WorldRect().Max(), {980, 1820}));
    EXPECT_TRUE(Near(r.WorldRect().Min(), {100, 100}));
}

TEST(LayoutTest, AnchoredChildrenFollowTheirParentWhenTheScreenChanges) {
    uitest::ScreenSize screen(540, 960);
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas();
    canvas.Refresh();
    RectTransform& corner =
        uitest::MakeRect(canvas.Rect(), "Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
    RectTransform& inner =
        uitest::MakeRect(corner, "Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    EXPECT_TRUE(Near(corner.WorldRect().Max(), {530, 950}));

    // A wider window: the canvas keeps its 1080 units across but grows in height.
    engine::Screen::SetSize(1080, 2400);
    canvas.Refresh();
    EXPECT_TRUE(Near(corner.WorldRect().Max(), {1060, 2380}));
    EXPECT_TRUE(Near(corner.AnchoredPosition(), {-20, -20}));
    EXPECT_TRUE(Near(inner.WorldRect().Min(), {970, 2290}));
    EXPECT_TRUE(Near(inner.Size(), {80, 80}));
}

TEST(LayoutTest, MovingTheTransformIsReadBackAsTheAnchoredPosition) {
    uitest::ScreenSize screen(1080, 1920);
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas();
    canvas.Refresh();
    RectTransform& r =
        uitest::MakeRect(canvas.Rect(), "R", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    // The canvas's origin is its centre, so the bottom-left anchor is at (-540, -960).
    EXPECT_TRUE(Near({r.GetTransform().LocalPosition().x, r.GetTransform().LocalPosition().y}, {-440, -860}));

    r.GetTransform().SetLocalPosition({0, 0, 5});
    EXPECT_TRUE(Near(r.AnchoredPosition(), {540, 960}));
    EXPECT_FLOAT_EQ(r.AnchoredPosition3D().z, 5.0f);

    // A tween of the local position lands on the anchored position too.
    Tweens::MoveLocal(r.GetTransform(), {-540, -960, 0}, 0.1f);
    engine.RunFrames(10);
    EXPECT_TRUE(Near(r.AnchoredPosition(), {0, 0}));

    // Re-parenting that keeps the world position keeps the picture where it was.
    RectTransform& other =
        uitest::MakeRect(canvas.Rect(), "Other", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {200, 200});
    Rect before = r.WorldRect();
    r.GetTransform().SetParent(&other.GetTransform(), true);
    EXPECT_TRUE(Near(r.WorldRect().Min(), before.Min()));
    // Other's centre is at (440, 860) from the canvas centre and r's anchor is Other's
    // bottom-left corner, 100 units further down and left.
    EXPECT_TRUE(Near(r.AnchoredPosition(), {-540 - 440 + 100, -960 - 860 + 100}));
}

TEST(LayoutTest, NothingIsLaidOutOrWrittenWhileNothingChanges) {
    uitest::ScreenSize screen(540, 960);
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas();
    Image& panel = uitest::MakePanel(canvas.Rect(), "Panel", {10, 10}, {300, 200});
    canvas.Refresh();
    engine.RunFrames(2);
    canvas.Refresh();
    const RectTransform& r = panel.Rect();
    std::uint64_t layout = r.LayoutVersion(), moved = r.GetTransform().Version();
    std::uint64_t canvasMoved = canvas.GetTransform().Version();
    for (int i = 0; i < 5; ++i) {
        engine.Step();
        canvas.Refresh();
        EXPECT_EQ(canvas.RebuiltLastRefresh(), 0);
    }
    EXPECT_EQ(r.LayoutVersion(), layout);
    EXPECT_EQ(r.GetTransform().Version(), moved);
    EXPECT_EQ(canvas.GetTransform().Version(), canvasMoved);

    // A change rebuilds just the graphic it touches.
    uitest::MakePanel(canvas.Rect(), "Other", {0, 0}, {10, 10});
    canvas.Refresh();
    panel.SetColor(Rgba::Red());
    canvas.Refresh();
    EXPECT_EQ(canvas.RebuiltLastRefresh(), 1);
}

}  // namespace
