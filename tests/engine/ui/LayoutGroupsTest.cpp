// Grids, size fitters, scroll views and their masks.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::Near;

namespace {

class LayoutGroupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas = &uitest::MakeCanvas();
        canvas->Refresh();
    }
    uitest::ScreenSize screen{1080, 1920};
    Engine engine;
    Canvas* canvas = nullptr;
};

TEST_F(LayoutGroupsTest, AGridPlacesActiveChildrenInCells) {
    // A 500 x 400 area, top-left at canvas (0, 1920) - its pivot is its top-left corner.
    RectTransform& area =
        uitest::MakeRect(canvas->Rect(), "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 400});
    GridLayout& grid = area.GetSceneObject().AddComponent<GridLayout>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 20});
    grid.SetPadding({5, 5, 7, 7});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&RectTransform::Create("Cell " + std::to_string(i), &area));
    cells[2]->GetSceneObject().SetActive(false);  // skipped: the others close up

    struct Case {
        const char* what;
        GridConstraint constraint;
        int count;
        GridCorner corner;
        std::vector<Vec2> topLefts;  // of the six active cells, from the area's top-left
        Vec2 preferred;
    } cases[] = {
        // (500 - 10 + 10) / 110 = 4 columns fit.
        {"flexible",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         {{5, 7}, {115, 7}, {225, 7}, {335, 7}, {5, 77}, {115, 77}},
         {10 + 4 * 100 + 3 * 10, 14 + 2 * 50 + 20}},
        {"three columns",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}, {225, 77}},
         {10 + 3 * 100 + 2 * 10, 14 + 2 * 50 + 20}},
        {"three columns from the upper right",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperRight,
         {{225, 7}, {115, 7}, {5, 7}, {225, 77}, {115, 77}, {5, 77}},
         {330, 134}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.SetConstraint(c.constraint);
        if (c.count) grid.SetConstraintCount(c.count);
        grid.SetStartCorner(c.corner);
        canvas->Refresh();
        std::size_t k = 0;
        for (RectTransform* cell : cells) {
            if (!cell->GetSceneObject().ActiveSelf()) continue;
            Rect r = cell->WorldRect();
            EXPECT_TRUE(Near({r.x, 1920 - r.YMax()}, c.topLefts[k])) << cell->Name();
            EXPECT_TRUE(Near(r.Size(), {100, 50}));
            ++k;
        }
        EXPECT_TRUE(Near(grid.PreferredSize(), c.preferred));
    }

    // A size fitter makes the area as tall as its rows.
    grid.SetConstraint(GridConstraint::FixedColumnCount);
    grid.SetConstraintCount(2);
    area.GetSceneObject().AddComponent<ContentSizeFitter>();
    canvas->Refresh();
    EXPECT_FLOAT_EQ(area.Size().y, 14 + 3 * 50 + 2 * 20);
}

TEST_F(LayoutGroupsTest, AFitterGrowsATextToItsLinesAndAScrollViewShowsItsEnd) {
    // A log: a 600 x 300 viewport (masked) with a text content anchored to its top.
    RectTransform& view =
        uitest::MakeRect(canvas->Rect(), "Log", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
    view.GetSceneObject().AddComponent<RectMask>();
    ScrollRect& scroll = view.GetSceneObject().AddComponent<ScrollRect>();
    RectTransform& content = uitest::MakeRect(view, "Text", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    Text& text = content.GetSceneObject().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetAlignment(TextAnchor::UpperLeft);
    ContentSizeFitter& fitter = content.GetSceneObject().AddComponent<ContentSizeFitter>();
    scroll.SetContent(&content);

    text.SetText("one line");
    fitter.SetLayoutVertical();
    const float oneLine = content.Size().y;
    EXPECT_GT(oneLine, 30);
    EXPECT_LT(oneLine, 60);
    // Smaller than the view: it sits at the top, and the position reads as the top.
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);

    std::string log = "line 1";
    for (int i = 2; i <= 20; ++i)
        log += "\n<color=yellow>line " + std::to_string(i) + "</color>";
    text.SetText(log);
    fitter.SetLayoutVertical();
    EXPECT_GT(content.Size().y, 19 * oneLine);
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content.WorldRect().y, view.WorldRect().y, 0.01f);  // bottoms together
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-4f);

    // Glyphs of hidden lines are cut away by the mask: every quad stays inside the view.
    canvas->Refresh();
    const Rect v = view.WorldRect();
    const auto& verts = text.LastMesh().Vertices();
    ASSERT_FALSE(verts.empty());
    for (const UiVertex& vx : verts) {
        // Canvas space has its origin at the centre of the 1080 x 1920 screen.
        EXPECT_GE(vx.y + 960, v.y - 0.01f);
        EXPECT_LE(vx.y + 960, v.YMax() + 0.01f);
    }
}

TEST_F(LayoutGroupsTest, DraggingScrollsAndTakesTheClickAwayFromAButtonUnderIt) {
    RectTransform& view = uitest::MakeRect(canvas->Rect(), "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0, 0}, {600, 600});
    view.GetSceneObject().AddComponent<Image>().SetColor(Rgba::Gray());  // catches the pointer
    view.GetSceneObject().AddComponent<RectMask>();
    ScrollRect& scroll = view.GetSceneObject().AddComponent<ScrollRect>();
    scroll.SetInertia(false);
    RectTransform& content = uitest::MakeRect(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1800});
    scroll.SetContent(&content);
    Image& item = uitest::MakePanel(content, "Item", {0, 0}, {300, 200});
    item.Rect().SetAnchors(AnchorPreset::Top);
    item.Rect().SetAnchoredPosition({0, -150});
    int clicks = 0;
    item.GetSceneObject().AddComponent<Button>().AddListener([&] { ++clicks; });
    engine.RunFrames(2);

    InputSystem& in = engine.GetSystem<InputSystem>();
    // The item is 150 below the view's top edge (y 1260 on screen): a tap clicks it.
    in.QueuePointerDown({540, 1110});
    engine.Step();
    in.QueuePointerUp({540, 1110});
    engine.Step();
    EXPECT_EQ(clicks, 1);

    // A drag from the item upwards scrolls the content by the distance and is no click.
    in.QueuePointerDown({540, 1110});
    engine.Step();
    for (int i = 1; i <= 10; ++i) {
        in.QueuePointerMove({540, 1110.0f + 30.0f * i});
        engine.Step();
    }
    in.QueuePointerUp({540, 1410});
    engine.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content.AnchoredPosition().y, 300.0f, 0.5f);

    // Dragged far past the end it stops there: the content's bottom at the view's bottom.
    in.QueuePointerDown({540, 700});
    engine.Step();
    for (int i = 1; i <= 20; ++i) {
        in.QueuePointerMove({540, 700.0f + 100.0f * i});
        engine.Step();
    }
    in.QueuePointerUp({540, 2700});
    engine.Step();
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_NEAR(content.AnchoredPosition().y, 1200.0f, 0.5f);
}

}  // namespace
