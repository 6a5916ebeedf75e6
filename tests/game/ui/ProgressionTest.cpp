// What a won play stores and shows: the skin-gift meter and its unlocks, the skin reward, the
// rank bar, and sane windows over a tampered save. The shipped main scene and settings, played
// from the first level on, with the wins and deaths triggered where the level would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/SceneFade.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/SkinDisplay.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiParticleBurst.h"
#include "game/ui/XPProgressView.h"
#include "tests/game/ui/WindowTest.h"

using game::Data;
using game::GameEventType;

namespace {

class ProgressionTest : public windowtest::WindowTest {
  protected:
    // The shipped skin settings with another rise per win.
    void AuthorIncrease(int increase) {
        assets.Write(
            "resources/SkinSetting.json",
            R"({"type": "SkinSetting", "_increaseProgressAmountWhenLevelClear": )" +
                std::to_string(increase) +
                R"(, "_skins": [{"_squareImage": "Skins/Skin0.png"}, {"_squareImage": "Skins/Skin1.png"},
                         {"_squareImage": "Skins/Skin2.png"}, {"_squareImage": "Skins/Skin3.png"},
                         {"_squareImage": "Skins/Skin4.png"}, {"_squareImage": "Skins/Skin5.png"},
                         {"_squareImage": "Skins/Skin6.png"}, {"_squareImage": "Skins/Skin7.png"}],
                         "_giftHandSkinPriority": [3, 1, 5, 2, 7, 4, 6]})");
    }
    game::ResultWindowHandler& Result() { return W().Window<game::ResultWindowHandler>("ResultWindow"); }
    // Enters the main scene, starts the level with a tap and wins it with `xp` round experience.
    void PlayAndWin(int xp) {
        ASSERT_TRUE(W().EnterMain());
        W().Tap();
        W().Win(xp);
        ASSERT_TRUE(Active("ResultWindow/SafeArea/NextButton"))
            << "the next-level button is up after the rank bar";
    }
};

TEST_F(ProgressionTest, TheGiftMeterRisesOverThreeWinsAndTheThirdUnlocksItsSkinWithTheNextAbility) {
    struct Win {
        int stored;         // the gift progress stored after the win
        const char* label;  // the meter's label once it has counted
        float fill;
        bool unlocked;
    } wins[] = {{34, "34%", 0.34f, false}, {68, "68%", 0.68f, false}, {0, "UNLOCKED!", 1.0f, true}};
    const int firstGift = 3;  // the head of the shipped gift order
    for (const Win& win : wins) {
        SCOPED_TRACE(win.label);
        PlayAndWin(0);
        EXPECT_EQ(Data::GetCurrentSkinGiftProgress(), win.stored);
        EXPECT_EQ(Data::GetNextHandSkinIndexInGiftProgress(), firstGift);
        EXPECT_EQ(Label("ResultWindow/SafeArea/Gift/Percent"), win.label);
        EXPECT_NEAR(Fill("ResultWindow/SafeArea/Gift/Card/Fill"), win.fill, 1e-4f);
        EXPECT_EQ(Result().IsSkinUnlocked(), win.unlocked);
        if (win.unlocked) break;
        W().TapOn("ResultWindow/SafeArea/NextButton");
        ASSERT_TRUE(W().UntilReloaded());
    }
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, firstGift}));
    EXPECT_EQ(Data::GetUnlockedBallSkins(), (std::vector<int>{0, firstGift}));
    EXPECT_EQ(Data::GetCurrentHandSkin(), firstGift);
    EXPECT_EQ(Data::GetCurrentBallSkin(), firstGift);
    EXPECT_EQ(Data::GetCurrentAbility(), 1) << "an unlock moves the ability index on by one";
    const auto& order = W().events.order;
    const auto hand = std::find(order.begin(), order.end(), GameEventType::HandSkinChanged);
    ASSERT_NE(hand, order.end());
    EXPECT_EQ(std::next(hand), std::find(order.begin(), order.end(), GameEventType::BallSkinChanged))
        << "the ball follows the hand";

    // The next-level button leads to the reward, which turns the new skin, instead of reloading.
    W().TapOn("ResultWindow/SafeArea/NextButton");
    W().Seconds(0.5f);
    EXPECT_TRUE(W().Shown("SkinRewardWindow"));
    EXPECT_FALSE(W().Group("ResultWindow").BlocksRaycasts());
    game::SkinDisplay& display =
        *engine::SceneObject::Find("HandSkinDisplay")->GetComponent<game::SkinDisplay>();
    EXPECT_EQ(display.Shown(), firstGift);
    EXPECT_TRUE(display.IsTurning());
    EXPECT_FALSE(engine->GetSystem<engine::SceneFade>().IsRunning()) << "no reload before the claim";

    // Claim, and a second tap while the fade runs: one reload, to the next level.
    const int loads = W().events.Count(GameEventType::LevelLoaded);
    W().TapOn("SkinRewardWindow/SafeArea/Popup/ClaimButton");
    W().TapOn("SkinRewardWindow/SafeArea/Popup/ClaimButton");
    ASSERT_TRUE(W().UntilReloaded());
    W().Seconds(1.0f);
    EXPECT_EQ(W().events.Count(GameEventType::LevelLoaded), loads + 1);
    EXPECT_EQ(Data::GetCurrentLevel(), "Stage-4");

    // The next win starts a new cycle towards the next skin of the gift order.
    W().Tap();
    W().Win(0);
    EXPECT_EQ(Data::GetNextHandSkinIndexInGiftProgress(), 1);
    EXPECT_EQ(Data::GetCurrentSkinGiftProgress(), 34);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.lines.empty() ? "" : log.lines.front().text);
}

TEST_F(ProgressionTest, WithEveryGiftedSkinOwnedTheMeterIsHiddenNothingIsStoredAndNextReloads) {
    // A rise of 100 reaches the top at once: with nothing left to give it must not lead to a
    // reward for nothing.
    for (int increase : {34, 100}) {
        SCOPED_TRACE(increase);
        AuthorIncrease(increase);
        Fresh();
        Data::SetUnlockedHandSkins({0, 1, 2, 3, 4, 5, 6, 7});
        Data::SetCurrentSkinGiftProgress(0);
        Data::SetNextHandSkinIndexInGiftProgress(5);
        const int loads = W().events.Count(GameEventType::LevelLoaded);
        PlayAndWin(300);
        EXPECT_FALSE(Active("ResultWindow/SafeArea/Gift"));
        EXPECT_EQ(Data::GetCurrentSkinGiftProgress(), 0);
        EXPECT_EQ(Data::GetNextHandSkinIndexInGiftProgress(), 5);
        EXPECT_EQ(Data::GetCurrentAbility(), 0);
        EXPECT_FALSE(Result().IsSkinUnlocked());
        EXPECT_EQ(Data::GetTotalXP(), 300 * (increase == 34 ? 1 : 2))
            << "the rank bar still takes the play's XP";
        W().TapOn("ResultWindow/SafeArea/NextButton");
        W().Seconds(0.1f);
        EXPECT_FALSE(W().Shown("SkinRewardWindow"));
        ASSERT_TRUE(W().UntilReloaded());
        EXPECT_EQ(W().events.Count(GameEventType::LevelLoaded), loads + 2);
    }
}

TEST_F(ProgressionTest, TheRankBarStoresThePlaysXPAndShowsOneRankStepAtMost) {
    // The shipped table: rank 1 at 0, 2 at 2000, 3 at 4500 ... 29 at 245000, 30 (the top) at 261000.
    struct Case {
        const char* what;
        int total, gained;
        int stored;
        const char *current, *next;  // the labels when the bar has finished
        float fill;
        int bursts;
    } cases[] = {
        {"within a rank", 500, 700, 1200, "1", "2", 0.6f, 0},
        {"crossing one requirement", 1500, 1000, 2500, "2", "3", 0.0f, 1},
        {"crossing two: one step shown", 0, 5000, 5000, "2", "3", 0.0f, 1},
        {"reaching the cap", 250000, 20000, 261000, "29", "MAX", 1.0f, 1},
        {"already at the top", 261000, 900, 261000, "29", "MAX", 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::SetTotalXP(c.total);
        Data::SetCurrentSkinGiftProgress(0);
        PlayAndWin(c.gained);
        EXPECT_EQ(Data::GetTotalXP(), c.stored);
        EXPECT_EQ(Label("ResultWindow/SafeArea/Rank/Current/Number"), c.current);
        EXPECT_EQ(Label("ResultWindow/SafeArea/Rank/Next/Number"), c.next);
        EXPECT_NEAR(Fill("ResultWindow/SafeArea/Rank/Bar/Fill"), c.fill, 1e-4f);
        EXPECT_EQ(W().Window<game::UiParticleBurst>("ResultWindow/SafeArea/Rank/Current/Burst").PlayCount(),
                  c.bursts);
        EXPECT_EQ(Label("ResultWindow/SafeArea/Rank/Gained"), c.bursts || c.total < 261000 ? "+0" : "+900")
            << "the counter runs into the bar; at the top it keeps the play's XP";
    }
    // The next entry into the main scene places the true rank from the stored total.
    Data::SetTotalXP(5000);
    ASSERT_TRUE(W().EnterMain());
    EXPECT_EQ(Label("ResultWindow/SafeArea/Rank/Current/Number"), "3");
    EXPECT_NEAR(Fill("ResultWindow/SafeArea/Rank/Bar/Fill"), 500.0f / 3000.0f, 1e-4f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ProgressionTest, ATamperedSaveShowsASaneResultWindowWithOneErrorEach) {
    struct Case {
        const char* what;
        int gift, target, total;
        int storedGift;    // what the win stores
        int storedTarget;  // the skin the meter fills towards afterwards
        const char* rank;  // the current rank label
        float rankFill;    // before the play's XP is added
    } cases[] = {
        {"negative gift progress", -40, 3, 0, 34, 3, "1", 0.0f},
        {"gift progress past the top", 250, 3, 0, 0, 3, "1", 0.0f},
        {"a gifted skin outside the catalogue", 50, 99, 0, 84, 3, "1", 0.0f},
        {"a negative total", 0, 3, -5000, 34, 3, "1", 0.0f},
        {"a total past the cap", 0, 3, 1000000000, 34, 3, "29", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::SetUnlockedHandSkins({0});
        Data::SetCurrentSkinGiftProgress(c.gift);
        Data::SetNextHandSkinIndexInGiftProgress(c.target);
        Data::SetTotalXP(c.total);
        testsupport::LogCapture errors;
        ASSERT_TRUE(W().EnterMain());
        const float gift = Fill("ResultWindow/SafeArea/Gift/Card/Fill");
        EXPECT_GE(gift, 0.0f);
        EXPECT_LE(gift, 1.0f);
        EXPECT_EQ(Label("ResultWindow/SafeArea/Rank/Current/Number"), c.rank);
        EXPECT_NEAR(Fill("ResultWindow/SafeArea/Rank/Bar/Fill"), c.rankFill, 1e-4f);
        W().Tap();
        W().Win(0);
        EXPECT_EQ(errors.ErrorCount(), 1) << c.what;
        EXPECT_EQ(Data::GetCurrentSkinGiftProgress(), c.storedGift);
        EXPECT_EQ(Data::GetNextHandSkinIndexInGiftProgress(), c.storedTarget);
        for (const char* path :
             {"ResultWindow/SafeArea/Gift/Card/Fill", "ResultWindow/SafeArea/Rank/Bar/Fill"}) {
            EXPECT_GE(Fill(path), 0.0f) << path;
            EXPECT_LE(Fill(path), 1.0f) << path;
        }
        EXPECT_TRUE(Active("ResultWindow/SafeArea/NextButton"));
    }
}

TEST_F(ProgressionTest, AStoredHandSkinOutsideTheModelsShowsTheNearestModelWithAnError) {
    ASSERT_TRUE(W().EnterMain());
    Data::SetCurrentHandSkin(42);
    testsupport::LogCapture errors;
    W().Ui().SetWindowVisible(game::WindowType::SkinReward, true, 0.0f, 0.0f);
    W().Seconds(0.1f);
    game::SkinDisplay& display =
        *engine::SceneObject::Find("HandSkinDisplay")->GetComponent<game::SkinDisplay>();
    EXPECT_EQ(display.Shown(), 7);
    EXPECT_EQ(errors.ErrorCount(), 1);
}

}  // namespace
