// Every button that leaves a play, tapped twice in a row: one reload, and the stored progress of
// one. Plus the layout helpers every window's safe area and fixed-size icons rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Data.h"
#include "game/ui/FixedScale.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/SafeAreaPadding.h"
#include "tests/game/ui/WindowTest.h"

using game::Data;
using game::GameEventType;

namespace {

// Plays the main scene up to a button that leaves the play, taps that button twice and compares
// event counts, analytics and stored progress before and after. The table in the first test drives
// every such case through the same steps, with WindowTest's W() doing the taps and waits. The
// other two tests need no window: they build a parent and child, change the screen or the parent's
// scale, step one frame and read the child back.
class ExitTest : public windowtest::WindowTest {
  protected:
    void TearDown() override {
        // The screen size and safe area are static state, so values set in one test would
        // otherwise reach the next.
        engine::Screen::Reset();
        WindowTest::TearDown();
    }
    int Started() {
        int n = 0;
        // The comparison adds 1 or 0, so n counts the mission_started events recorded so far; the
        // test compares two readings.
        for (const auto& e : engine->GetSystem<engine::Analytics>().ProgressEvents())
            n += e.name == "mission_started";
        return n;
    }
};

TEST_F(ExitTest, ASecondTapOnAButtonThatLeavesThePlayDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(windowtest::WindowStates&)> reach;
        const char* button;
        const char* levelAfter;  // the level the reload plays
        int gift = 0;            // the stored gift meter (90: this win gives a skin)
    } cases[] = {
        {"reload", [](windowtest::WindowStates& w) { w.Tap(); }, "PlayingWindow/SafeArea/ReloadButton",
         "Stage-1"},
        {"retry",
         [](windowtest::WindowStates& w) {
             w.Tap();
             w.Lose();
         },
         "DefeatWindow/SafeArea/RetryButton", "Stage-1"},
        {"next level",
         [](windowtest::WindowStates& w) {
             w.Tap();
             w.Win(0);
         },
         "ResultWindow/SafeArea/NextButton", "Stage-2"},
        {"claim",
         [](windowtest::WindowStates& w) {
             w.Tap();
             w.Win(0);
             w.TapOn("ResultWindow/SafeArea/NextButton");
             // The tap on NextButton leads to the reward window here, which needs a moment before
             // its own button can be tapped.
             w.Seconds(0.2f);
         },
         "SkinRewardWindow/SafeArea/Popup/ClaimButton", "Stage-2", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the level and clear count left by the row before; the gift values must follow
        // this call or they would be wiped too.
        engine::PlayerPrefs::DeleteAll();
        Data::SetCurrentSkinGiftProgress(c.gift);
        Data::SetNextHandSkinIndexInGiftProgress(3);
        Fresh();
        ASSERT_TRUE(W().EnterMain());
        c.reach(W());
        // Read after reach, so loads made on the way to the button are left out and the difference
        // is the button's own.
        const int loads = W().events.Count(GameEventType::LevelLoaded);
        const int started = Started();
        // Cuts the path at its first slash: "DefeatWindow/SafeArea/RetryButton" gives
        // "DefeatWindow".
        const std::string window = std::string(c.button).substr(0, std::string(c.button).find('/'));
        W().TapOn(c.button);
        EXPECT_FALSE(W().Group(window).BlocksRaycasts()) << "the window stops taking taps at once";
        W().TapOn(c.button);
        ASSERT_TRUE(W().UntilReloaded());
        // Gives a wrongly queued second reload time to show up; the counts read at once could miss
        // it.
        W().Seconds(1.0f);
        EXPECT_EQ(W().events.Count(GameEventType::LevelLoaded), loads + 1);
        EXPECT_EQ(Started(), started + 1);
        EXPECT_EQ(Data::GetCurrentLevel(), c.levelAfter);
        EXPECT_EQ(Data::GetClearCount(), std::string(c.levelAfter) == "Stage-1" ? 0 : 1);
    }
}

TEST_F(ExitTest, TheSafeAreaIsFittedWhenTheScreenOrItsSafeAreaChanges) {
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetSafeArea({0, 40, 540, 880});
    engine::RectTransform& root = engine::RectTransform::Create("Root");
    engine::RectTransform& area = engine::RectTransform::Create("SafeArea", &root);
    area.GetSceneObject().AddComponent<game::SafeAreaPadding>();
    struct Step {
        const char* what;
        int w, h;
        engine::Screen::Area safe;
        // Expected anchors as fractions of the screen: a bottom edge of 40 and a height of 880 on
        // 960 pixels give 40/960 and (40 + 880)/960.
        engine::Vec2 min, max;
    } steps[] = {
        {"first frame", 540, 960, {0, 40, 540, 880}, {0, 40 / 960.0f}, {1, 920 / 960.0f}},
        {"a notch appears in the same orientation",
         540,
         960,
         {0, 40, 540, 840},
         {0, 40 / 960.0f},
         {1, 880 / 960.0f}},
        {"turned", 960, 540, {60, 0, 840, 540}, {60 / 960.0f, 0}, {900 / 960.0f, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        engine::Screen::SetSize(s.w, s.h);
        engine::Screen::SetSafeArea(s.safe);
        engine->Step(1.0f / 60.0f);
        EXPECT_NEAR(area.AnchorMin().x, s.min.x, 1e-5f);
        EXPECT_NEAR(area.AnchorMin().y, s.min.y, 1e-5f);
        EXPECT_NEAR(area.AnchorMax().x, s.max.x, 1e-5f);
        EXPECT_NEAR(area.AnchorMax().y, s.max.y, 1e-5f);
        // With no size delta the rectangle is exactly what its anchors span, so the anchors alone
        // decide the fit.
        EXPECT_EQ(area.SizeDelta(), engine::Vec2(0, 0));
    }
}

TEST_F(ExitTest, AFixedScaleChildKeepsItsWorldSizeWhateverItsParentDoes) {
    engine::SceneObject& parent = engine::SceneObject::Create("Popup");
    engine::SceneObject& icon = engine::SceneObject::Create("Icon");
    icon.GetTransform().SetParent(&parent.GetTransform(), false);
    icon.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    icon.AddComponent<game::FixedScale>();
    engine->Step(1.0f / 60.0f);
    // The icon's world scale starts at 0.5, so a parent of 2 calls for a local scale of 0.25. Zero
    // comes before 1 to show that the icon recovers from it.
    for (float scale : {2.0f, 0.25f, 0.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        parent.GetTransform().SetLocalScale({scale, scale, scale});
        engine->Step(1.0f / 60.0f);
        const engine::Vec3 local = icon.GetTransform().LocalScale();
        // No local scale can make up for a parent of zero, and dividing by it would give infinity,
        // so that step asks just for finite numbers.
        EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
        if (scale != 0.0f) EXPECT_NEAR(icon.GetTransform().LossyScale().x, 0.5f, 1e-5f);
    }
}

}  // namespace
