// The testers' menus (the debug menu, its log and the level list), the home window's debug level
// steps, and the settings window's switch, on the shipped scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/NumberField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/data/Data.h"
#include "game/level/LevelManager.h"
#include "game/ui/DebugLog.h"
#include "game/ui/DebugMenuController.h"
#include "game/ui/LevelSelectMenuController.h"
#include "tests/game/ui/WindowTest.h"

using engine::SceneManager;
using game::Data;
using game::DebugMenuController;
using game::GameEventType;

namespace {

// Works the debug menu and the level list by pressing their buttons by path, and the home and
// settings windows by taps through W(). Most tests store some progress first, act, let the main
// scene load and then read Data back. The menu's switches are static members that outlive a scene
// change, which lets a switch set in the menu act in the game, and which is why SetUp puts them
// back for each test.
class MenusTest : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The switches last for a run of the program; each test is a fresh start.
        DebugMenuController::ShowSceneName = DebugMenuController::ShowDebugLog = false;
        DebugMenuController::ShowInterstitialAds = DebugMenuController::ShowRewardedAds = true;
        // These starting values are the ones the switches test expects in its fresh table, so the
        // two have to change together.
        DebugMenuController::ShowBannerAds = DebugMenuController::SendGAEvent = true;
    }
    // An object of a menu scene by its path from the root.
    engine::SceneObject& Object(const std::string& path) {
        engine::SceneObject* o = engine::SceneObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Calls the button itself, with no finger position or raycast involved, unlike the taps on the
    // main scene's windows.
    void Press(const std::string& path) { Object(path).GetComponent<engine::Button>()->Press(); }
    // The step runs the menu's first frame before a test reads or presses anything. A failed
    // ASSERT leaves this helper but not the test that called it.
    void OpenMenu(const char* scene) {
        ASSERT_NE(SceneManager::LoadScene(scene), nullptr);
        engine->Step(1.0f / 60.0f);
    }
    // Steps up to 300 frames, about 5 s, and stops at the first LevelLoaded. It looks at the total
    // count, so it suits just the first load of a test: with a level already counted it would
    // return after one frame.
    bool UntilLevel() {
        for (int i = 0; i < 300; ++i) {
            engine->Step(1.0f / 60.0f);
            if (W().events.Count(GameEventType::LevelLoaded) > 0) return true;
        }
        return false;
    }
    engine::NumberField& CoinField() {
        return *Object("Menu/SafeArea/Coins/Field").GetComponent<engine::NumberField>();
    }
};

TEST_F(MenusTest, DeletingAllDataThenMainStartsTheGameAsOnAFirstInstall) {
    // Every value is moved away from what a first install holds, so a key that outlived the
    // deletion would show in the checks below.
    Data::SetClearCount(7);
    Data::SetNextLevelIndex(8);
    Data::SetCurrentLevel("Stage-8");
    Data::SetStoredCoin(500);
    Data::SetVibrationEnabled(false);
    Data::AddUnlockedHandSkin(3);
    Data::SetCurrentHandSkin(3);
    Data::SetCurrentSkinGiftProgress(68);
    Data::SetTotalXP(9000);
    OpenMenu("DebugMenu");
    Press("Menu/SafeArea/DeleteAll");
    ASSERT_TRUE(UntilLevel());
    EXPECT_EQ(Data::GetClearCount(), 0);
    EXPECT_EQ(Data::GetNextLevelIndex(), 0);
    // The name is there again because loading the first level stores it; the clear count and index
    // stay at zero.
    EXPECT_EQ(Data::GetCurrentLevel(), "Stage-1");
    EXPECT_EQ(Data::GetStoredCoin(), 0);
    EXPECT_TRUE(Data::GetVibrationEnabled());
    EXPECT_EQ(Data::GetUnlockedHandSkins(), std::vector<int>{0});
    EXPECT_EQ(Data::GetCurrentHandSkin(), 0);
    EXPECT_EQ(Data::GetCurrentSkinGiftProgress(), 0);
    EXPECT_EQ(Data::GetTotalXP(), 0);
    EXPECT_TRUE(game::LevelManager::IsThrowTutorial());
    // Compares the whole list in order, so an extra event or one carrying the old progress fails
    // too.
    EXPECT_EQ(engine->GetSystem<engine::Analytics>().ProgressEvents(),
              (std::vector<engine::AnalyticsEvent>{{"level_up", 1, {}}, {"mission_started", 1, {}}}))
        << "reported as a player who has never played";
}

TEST_F(MenusTest, TheCoinFieldStoresOnlyANumberTypedOnItsKeypad) {
    Data::SetStoredCoin(40);
    OpenMenu("DebugMenu");
    EXPECT_EQ(CoinField().GetText(), "40") << "the field starts from the stored coins";
    // Two presses empty the field of "40"; without them the typed digits would be added behind it.
    Press("Menu/SafeArea/Coins/Keypad/Backspace");
    Press("Menu/SafeArea/Coins/Keypad/Backspace");
    for (const char* key : {"Key 1", "Key 2", "Key 5"})
        Press(std::string("Menu/SafeArea/Coins/Keypad/") + key);
    Press("Menu/SafeArea/Coins/Keypad/Set");
    EXPECT_EQ(Data::GetStoredCoin(), 125);

    // A letter, a sign, a decimal point, and a number too large for a 32-bit int, whose top is
    // 2147483647.
    for (const char* text : {"12a", "-3", "1.5", "99999999999"})
        EXPECT_FALSE(CoinField().SetText(text)) << text;
    // Set stores whatever the field holds, so an unchanged 125 shows that the refused texts did
    // not replace it.
    Press("Menu/SafeArea/Coins/Keypad/Set");
    EXPECT_EQ(Data::GetStoredCoin(), 125) << "refused text never reaches the save";

    Press("Menu/SafeArea/MaxCoin");
    EXPECT_EQ(Data::GetStoredCoin(), DebugMenuController::MAX_COIN);
    EXPECT_EQ(CoinField().GetText(), "99999");
}

TEST_F(MenusTest, TheSwitchesStartAsAFreshRunAndTheLogSwitchShowsTheLogInTheGame) {
    OpenMenu("DebugMenu");
    const char* rows[] = {"SceneName", "DebugLog", "Interstitial", "Rewarded", "Banner", "GAEvent"};
    // Runs parallel to rows: entry i is the expected state of the switch named in rows[i].
    const bool fresh[] = {false, false, true, true, true, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(
            Object(std::string("Menu/SafeArea/Switches/") + rows[i]).GetComponent<engine::Toggle>()->IsOn(),
            fresh[i])
            << rows[i];
    Object("Menu/SafeArea/Switches/DebugLog").GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(DebugMenuController::ShowDebugLog);

    // Closing the menu leads into the main scene, where the static switch set above is still on.
    Press("Menu/SafeArea/Close");
    ASSERT_TRUE(UntilLevel());
    engine::SceneObject* panel = engine::SceneObject::Find("Canvas/DebugLogPanel");
    // The build kind is fixed at compile time, so a release build checks that the panel is absent
    // and ends here.
    if constexpr (!engine::Application::IsDevelopmentBuild()) {
        EXPECT_EQ(panel, nullptr) << "a release build never shows the log";
        return;
    }
    ASSERT_NE(panel, nullptr) << "development builds show the log with the switch on";
    game::DebugLog& debugLog = *panel->GetComponent<game::DebugLog>();
    // Loading the level may already have logged lines, so the check below cuts this part off and
    // looks at what was added.
    const std::string before = debugLog.Collected();
    engine::Log::Warning("careful");
    // A message of blanks leaves no line, so "plain" follows directly after the warning in the
    // expected text.
    engine::Log::Info("   ");
    engine::Log::Info("plain");
    engine::Log::Error("broken");
    // Lines are joined by a newline, with none before the first, so the added text begins with one
    // just when something was there before.
    EXPECT_EQ(debugLog.Collected().substr(before.size()),
              std::string(before.empty() ? "" : "\n") +
                  "<color=yellow>careful</color>\nplain\n<color=red>broken</color>");
}

TEST_F(MenusTest, TheLevelListHasAButtonPerLevelAndChoosingOnePlaysIt) {
    OpenMenu("SelectLevel");
    engine::Transform& grid = Object("Menu/SafeArea/List/Grid").GetTransform();
    ASSERT_EQ(grid.ChildCount(), 30) << "one button per entry of the shipped level list";
    struct Row {
        int index;
        const char* scene;
    } rows[] = {{0, "Stage-1"}, {5, "Stage-Bonus1"}, {29, "Stage-Bonus5"}};
    // The rows cover both ends of the list and a bonus stage in between. Labels count from one, so
    // index 5 reads Level 6 with Stage-Bonus1 below it.
    for (const Row& r : rows) {
        engine::Transform& label = *grid.GetChild(r.index)->GetChild(0);
        EXPECT_EQ(label.GetSceneObject().GetComponent<engine::Text>()->GetText(),
                  "Level <size=50><b>" + std::to_string(r.index + 1) + "</b></size>\n<size=35>(" + r.scene +
                      ")</size>");
    }
    // Stage-Bonus1 sits at index 5, so index 6 holds Stage-6 and not Stage-7. Choosing it stores 6
    // as both the clear count and the next index.
    grid.GetChild(6)->GetSceneObject().GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(UntilLevel());
    EXPECT_EQ(Data::GetClearCount(), 6);
    EXPECT_EQ(Data::GetNextLevelIndex(), 6);
    EXPECT_EQ(Data::GetCurrentLevel(), "Stage-6");
}

TEST_F(MenusTest, TheHomeWindowsDebugStepsMoveTheProgressOnceEvenWhenTappedTwice) {
    struct Case {
        const char* what;
        const char* button;
        int clears, index;
        const char* current;
        // At the start both values hold at 0. At the end the clears still go from 40 to 41, but
        // the index holds at 30, the length of the shipped list.
        int clearsAfter, indexAfter;
    } cases[] = {
        {"back at the start", "Prev", 0, 0, "", 0, 0},
        {"back", "Prev", 5, 5, "", 4, 4},
        {"on", "Next", 3, 3, "", 4, 4},
        {"on at the end of the list", "Next", 40, 30, "Stage-21", 41, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::SetClearCount(c.clears);
        Data::SetNextLevelIndex(c.index);
        Data::SetCurrentLevel(c.current);
        Fresh();
        ASSERT_TRUE(W().EnterMain());
        if constexpr (!engine::Application::IsDevelopmentBuild()) {
            for (const char* shortcut : {"Menu", "Prev", "Next"})
                EXPECT_FALSE(Active(std::string("HomeWindow/SafeArea/Debug/") + shortcut))
                    << shortcut << ": testers' builds only";
            // Leaves the whole test after the first row, since without the buttons there is no
            // step to try.
            return;
        }
        const std::string button = std::string("HomeWindow/SafeArea/Debug/") + c.button;
        W().TapOn(button);
        // A second step would take the "back" row from 5 to 3, so the expected 4 shows that this
        // tap is ignored.
        W().TapOn(button);
        EXPECT_EQ(Data::GetClearCount(), c.clearsAfter);
        EXPECT_EQ(Data::GetNextLevelIndex(), c.indexAfter);
        // The step leaves no level name stored, even in the last row, which began with Stage-21,
        // so the reload has to pick the level from the progress.
        EXPECT_EQ(Data::GetCurrentLevel(), "");
        ASSERT_TRUE(W().UntilReloaded()) << "the step replays from the stored progress";
    }
}

TEST_F(MenusTest, TheVibrationSwitchShowsTheStoredSettingAndAlwaysAnswersWithALightPulse) {
    struct Case {
        const char* what;
        // A missing key counts as on, while a stored 2 counts as off: a value other than 0 is not
        // enough to switch it on.
        int stored;  // -1: nothing stored
        bool on;
    } cases[] = {{"fresh install", -1, true}, {"off", 0, false}, {"a stored 2", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored < 0)
            engine::PlayerPrefs::DeleteKey(Data::EnableVibrationKey);
        else
            engine::PlayerPrefs::SetInt(Data::EnableVibrationKey, c.stored);
        Fresh();
        ASSERT_TRUE(W().EnterMain());
        const std::string switchPath = "SettingWindow/SafeArea/Panel/Vibration/Switch";
        // Looks the image up again at each call, so it gives the sprite shown at that moment.
        auto picture = [&] {
            return W().WindowObject(switchPath).GetComponent<engine::Image>()->GetSprite()->Image();
        };
        EXPECT_EQ(picture(), c.on ? "UI/SwitchOn.png" : "UI/SwitchOff.png") << "before any tap";

        W().OpenSettings();
        auto& haptics = engine->GetSystem<engine::Haptics>();
        // Taps once away from the starting state and once back, so each row tries both directions
        // and ends as it began.
        for (bool on : {!c.on, c.on}) {
            // Drops the pulses of the round before, so exactly one pulse must come from this tap.
            haptics.ClearPulses();
            W().TapOn(switchPath);
            EXPECT_EQ(Data::GetVibrationEnabled(), on);
            EXPECT_EQ(picture(), on ? "UI/SwitchOn.png" : "UI/SwitchOff.png");
            ASSERT_EQ(haptics.Pulses().size(), 1u);
            EXPECT_EQ(haptics.Pulses()[0].kind, engine::HapticKind::LightImpact);
            EXPECT_TRUE(haptics.Pulses()[0].played) << "felt whichever way the switch went";
            // A pulse is recorded even with vibration off; its played flag tells whether it was
            // let through.
            engine::Haptics::Play(engine::HapticKind::HeavyImpact);
            EXPECT_EQ(haptics.Pulses().back().played, on) << "the game's own pulses follow the switch";
        }
        W().TapOn("SettingWindow/SafeArea/Panel/CloseButton");
        // Leaves time for the closing fade before the alpha is read.
        W().Seconds(0.4f);
        EXPECT_FALSE(W().Group("SettingWindow").BlocksRaycasts());
        EXPECT_EQ(W().Group("SettingWindow").Alpha(), 0.0f);
    }
}

}  // namespace
