// A UI frame in which nothing changes makes nothing again and allocates nothing, also with a
// finger held on a button.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/HudScene.h"

using namespace engine;

namespace {

TEST(SteadyFrameTest, NothingChangedMeansNothingRebuiltOrAllocated) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    uitest::ScreenSize screen(540, 960);
    Engine engine;
    HudScene hud = BuildHudScene();
    Button& button = hud.settingsButton->GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    std::uint64_t layouts = hud.tapText->LayoutCount();
    for (int i = 0; i < 3; ++i) {
        engine.Step();
        hud.canvas->Refresh();
    }
    layouts = hud.tapText->LayoutCount();
    long idle = allocations::During([&] {
        for (int i = 0; i < 30; ++i) {
            engine.Step();
            hud.canvas->Refresh();
        }
    });
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(hud.canvas->RebuiltLastRefresh(), 0);
    EXPECT_EQ(hud.tapText->LayoutCount(), layouts);

    // A finger down on the button (its press look is set once), then held still.
    Vec2 on = hud.settingsButton->Rect().WorldRect().Center();
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueuePointerDown(on);
    engine.Step();
    hud.canvas->Refresh();
    engine.Step();
    hud.canvas->Refresh();
    long held = allocations::During([&] {
        for (int i = 0; i < 30; ++i) {
            engine.Step();
            hud.canvas->Refresh();
        }
    });
    EXPECT_EQ(held, 0);
    in.QueuePointerUp(on);
    engine.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
