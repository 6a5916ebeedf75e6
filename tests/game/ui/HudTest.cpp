// The finger as the game reads it, the window manager's fades and the playing window, on the
// shipped window templates over a headless canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Component.h"
#include "engine/services/SceneFade.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/AdditionalRoundXPText.h"
#include "game/ui/IGameWindow.h"
#include "game/ui/UIManager.h"
#include "tests/support/Expectations.h"
#include "tests/support/GameWorld.h"

namespace {

using engine::Vec3;
using game::GameEventType;
using game::InputEventType;
using game::WindowType;

/// What a window is told, with the game time of each call.
class WindowProbe : public engine::Behaviour, public game::IGameWindow {
  public:
    void WindowWillAppear() override { Note("WillAppear"); }
    void WindowDidAppear() override { Note("DidAppear"); }
    void WindowWillDisappear() override { Note("WillDisappear"); }
    void WindowDidDisappear() override { Note("DidDisappear"); }
    std::vector<std::string> calls;
    std::vector<double> times;

  private:
    // Fills both vectors together, so times[i] is the game time of calls[i].
    void Note(const char* what) {
        calls.push_back(what);
        times.push_back(engine::Engine::Current().GameTime());
    }
};

/// Every input event in order.
class InputLog : public game::IEventSubscribable<InputEventType> {
  public:
    // Registers this object's own address, which is why the destructor has to take it out again
    // before the log is gone.
    InputLog() { game::InGameEvents::Subscribe(this); }
    ~InputLog() override { game::InGameEvents::Dispose(this); }
    void OnTriggerEvent(InputEventType e) override { events.push_back(e); }
    std::vector<InputEventType> events;
};

// Puts the window templates on a canvas with cameras and an InputManager, then feeds it queued
// finger events frame by frame. A test calls MakeHud first, because Find and the accessors built
// on it go through hud.
class HudTest : public testsupport::GameWorld {
  protected:
    void WriteTestContent(testsupport::TempAssets& a) override {
        std::string windows;
        // Joins the names into a JSON list, with a comma before each entry but the first. The
        // resulting children are what the UIManager paths such as Canvas/HomeWindow refer to, so a
        // window added there needs its name here as well.
        for (const char* w :
             {"Playing", "Tutorial", "Home", "Result", "Defeat", "SkinReward", "SkinShop", "Setting"})
            windows += std::string(windows.empty() ? "" : ", ") + R"({"template": "UI/)" + w + R"(Window"})";
        // The main scene's canvas, cameras and input, without the level around them.
        a.Write("templates/TestHud.template.json", R"({
            "name": "TestHud",
            "components": [{"type": "InputManager"}],
            "children": [
                {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                {"name": "UICamera", "tag": "UICamera", "layer": "UI",
                 "components": [{"type": "Camera", "_clearFlags": "DepthOnly", "_cullingMask": 32}]},
                {"name": "Canvas", "layer": "UI",
                 "components": [
                    {"type": "Canvas", "_renderMode": "ScreenSpaceCamera", "_worldCamera": "UICamera", "_planeDistance": 10},
                    {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0.5},
                    {"type": "UIManager", "_homeWindow": "Canvas/HomeWindow", "_playingWindow": "Canvas/PlayingWindow",
                     "_tutorialWindow": "Canvas/TutorialWindow", "_skinShopWindow": "Canvas/SkinShopWindow",
                     "_settingWindow": "Canvas/SettingWindow", "_defeatWindow": "Canvas/DefeatWindow",
                     "_resultWindow": "Canvas/ResultWindow", "_skinRewardWindow": "Canvas/SkinRewardWindow"}],
                 "children": [)" + windows + R"(]}
            ]
        })");
    }

    // Sets the screen and touch mode before the template is made, so its canvas and input start
    // out with them; the step then runs a first frame.
    void MakeHud(int width = 540, int height = 960) {
        engine::Screen::SetSize(width, height);
        input().SetTouchScreen(true);
        hud = &Make("TestHud", Vec3::Zero());
        Steps(1);
    }
    void TearDown() override { engine::Screen::Reset(); }

    engine::InputSystem& input() { return engine.GetSystem<engine::InputSystem>(); }
    game::InputManager& manager() { return *game::InputManager::Instance(); }
    // The path starts below the root, so TestHud is not part of it, and the object must exist
    // because the result is dereferenced at once.
    engine::SceneObject& Find(const char* path) { return hud->GetTransform().Find(path)->GetSceneObject(); }
    game::UIManager& ui() { return *Find("Canvas").GetComponent<game::UIManager>(); }
    game::PlayingWindowHandler& playing() {
        return *Find("Canvas/PlayingWindow").GetComponent<game::PlayingWindowHandler>();
    }
    engine::Text& Label(const char* path) { return *Find(path).GetComponent<engine::Text>(); }

    // Queued input is read when a frame runs, so Down, Move and Up each step once and a test can
    // check the state straight after the call.
    void Down(float x, float y) { input().QueueFingerDown(1, 0, {x, y}), Steps(1); }
    void Move(float x, float y) { input().QueueFingerMove(1, 0, {x, y}), Steps(1); }
    void Up(float x, float y) { input().QueueFingerUp(1, 0, {x, y}), Steps(1); }

    // Where the reload button sits on a 540 x 960 screen (pixels from the bottom left).
    static constexpr float RELOAD_X = 55.0f, RELOAD_Y = 894.0f;

    // Null until MakeHud has run.
    engine::SceneObject* hud = nullptr;
    // Subscribed from the fixture's construction, so it also hears events from the first frame; a
    // test that wants one touch alone clears it first.
    InputLog inputs;
};

TEST_F(HudTest, ATapBeginsAndEndsWithoutDragAndACancelledTouchEndsNothing) {
    MakeHud();
    Down(270, 300);
    EXPECT_TRUE(manager().IsPressed());
    EXPECT_FALSE(manager().PressedOnGui()) << "the middle of the screen is play, not window";
    Up(270, 300);
    EXPECT_EQ(inputs.events,
              (std::vector<InputEventType>{InputEventType::BeginTouch, InputEventType::EndTouch}));
    EXPECT_EQ(manager().DragDistance(), 0.0f);
    EXPECT_FALSE(manager().IsPressed());

    // Drops the tap's two events, so the comparison below sees the cancelled touch alone.
    inputs.events.clear();
    Down(100, 100);
    // The 100 px move gives the drag something to lose; without it the zero distance at the end
    // would prove no reset.
    Move(200, 100);
    input().QueueFingerCancel(1, 0, {200, 100});
    Steps(1);
    EXPECT_EQ(inputs.events, std::vector<InputEventType>{InputEventType::BeginTouch}) << "no EndTouch";
    EXPECT_FALSE(manager().IsPressed());
    EXPECT_EQ(manager().DragDistance(), 0.0f) << "the state is reset all the same";
}

TEST_F(HudTest, ADragPullsItsOriginAlongBehindTheFingerAndGivesItsAngle) {
    MakeHud(1000, 1778);  // the drag origin stays within 0.15 of 1000 px
    struct Case {
        // Angles run clockwise from straight up: right is 90, down 180, left 270 and up 0.
        float dx, dy, angle;
    } cases[] = {{300, 0, 90}, {0, -300, 180}, {-300, 0, 270}, {0, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Down(500, 800);
        // Moves in three steps of 100 px, as a real drag would. The first stays inside the 150 px
        // limit, so the origin keeps its place; the later ones go past it and pull the origin
        // along.
        for (int i = 1; i <= 3; ++i)
            Move(500 + c.dx * i / 3, 800 + c.dy * i / 3);
        const Vec3 finger(500 + c.dx, 800 + c.dy, 0);
        EXPECT_TRUE(testsupport::Near(manager().CurrentTouchPos(), finger));
        EXPECT_NEAR(Vec3::Distance(manager().InputBasePos(), finger), 150.0f, 0.01f);
        // The origin trails on the line of the drag: for the first row the finger ends at (800,
        // 800) and the origin at (650, 800).
        EXPECT_TRUE(
            testsupport::Near(manager().InputBasePos(), finger - Vec3(c.dx, c.dy, 0).Normalized() * 150.0f));
        EXPECT_NEAR(manager().DragAngle(), c.angle, 0.01f);
        // The distance is the full 300 px from where the finger went down, not the 150 px left to
        // the moved origin.
        EXPECT_NEAR(manager().DragDistance(), 300.0f, 0.01f);
        // Ends the touch, so the next row begins a new one with its origin back at (500, 800).
        Up(finger.x, finger.y);
    }
}

TEST_F(HudTest, ATouchOnAShownButtonIsOnTheWindowThroughoutAndClicksIt) {
    MakeHud();
    auto& group = *Find("Canvas/PlayingWindow").GetComponent<engine::CanvasGroup>();
    Down(RELOAD_X, RELOAD_Y);
    EXPECT_TRUE(manager().PressedOnGui());
    EXPECT_FALSE(manager().PressedExceptGui());
    // A shift of 5 px, as a finger makes while pressing; it stays on the button, so the release
    // still counts as a click.
    Move(RELOAD_X + 4, RELOAD_Y - 3);
    EXPECT_TRUE(manager().PressedOnGui()) << "for the whole touch";
    Up(RELOAD_X + 4, RELOAD_Y - 3);
    EXPECT_FALSE(group.BlocksRaycasts()) << "the reload shuts the window to a second tap";
    EXPECT_TRUE(engine.GetSystem<engine::SceneFade>().IsRunning())
        << "the main scene reloads through the fade";
}

TEST_F(HudTest, ATouchOnAHiddenWindowsButtonDoesNothing) {
    MakeHud();
    ui().SetWindowVisible(WindowType::Playing, false, 0.0f, 0.0f);
    // The window change takes effect at a later tween update, not inside the call, so a frame has
    // to pass before the touch.
    Steps(1);
    // The same point that starts a reload in the test above, so the hidden window is the one
    // difference.
    Down(RELOAD_X, RELOAD_Y);
    EXPECT_FALSE(manager().PressedOnGui());
    Up(RELOAD_X, RELOAD_Y);
    EXPECT_FALSE(engine.GetSystem<engine::SceneFade>().IsRunning());
}

TEST_F(HudTest, WindowsAreToldAtTheNextTweenUpdateAndTheResultComesASecondAfterTheWin) {
    MakeHud();
    // The probes sit on the window objects themselves, beside the windows' own handlers, and are
    // told the same things.
    auto& home = Find("Canvas/HomeWindow").AddComponent<WindowProbe>();
    auto& result = Find("Canvas/ResultWindow").AddComponent<WindowProbe>();
    ui().SetWindowVisible(WindowType::Home, true, 0.0f, 0.0f);
    EXPECT_TRUE(home.calls.empty()) << "never inside the call";
    Steps(1);
    EXPECT_EQ(home.calls, (std::vector<std::string>{"WillAppear", "DidAppear"}));

    const double clear = engine.GameTime();
    game::InGameEvents::Trigger(GameEventType::GameClear);
    // Stops just short of the one-second delay; the next 0.2 s carries the clock to 1.1 s, past it
    // but still within the fade.
    Seconds(0.9f);
    EXPECT_TRUE(result.calls.empty());
    Seconds(0.2f);
    ASSERT_EQ(result.calls, std::vector<std::string>{"WillAppear"});
    // The call can come just on a frame, so the delay is allowed to be off by one and a half
    // frames of 1/60 s.
    EXPECT_NEAR(result.times[0] - clear, game::UIManager::RESULT_DELAY, 1.5 / 60);
    // Brings the clock to 1.5 s after the win, while the fade that began at about 1.0 s is over at
    // about 1.3 s.
    Seconds(0.4f);
    EXPECT_EQ(result.calls.back(), "DidAppear") << "after its 0.3 s fade";
    EXPECT_EQ(Find("Canvas/PlayingWindow").GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);
}

TEST_F(HudTest, TheLevelLabelCountsFromOneAndABonusLevelSaysSo) {
    MakeHud();
    struct Case {
        int cleared;
        bool bonus;
        const char* label;
    } cases[] = {{0, false, "LEVEL 1"}, {4, false, "LEVEL 5"}, {4, true, "BONUS LEVEL"}};
    for (const Case& c : cases) {
        // The label takes its number from the clear count plus one and not from the stage name: 4
        // clears give LEVEL 5 although Stage-3 is stored.
        game::Data::SetClearCount(c.cleared);
        game::Data::SetCurrentLevel(c.bonus ? "Stage-Bonus2" : "Stage-3");
        engine::SceneObject& level = engine::SceneObject::Create("Level");
        // Added after the level is stored, because it takes the bonus flag from there, and before
        // LevelLoaded, which makes the window write its label.
        level.AddComponent<game::LevelManager>();  // takes the level's flags
        game::InGameEvents::Trigger(GameEventType::LevelLoaded);
        // Removed at once, so the next row's manager is the sole one and brings its own flags.
        engine::DestroyImmediate(level);
        EXPECT_EQ(Label("Canvas/PlayingWindow/SafeArea/LevelBadge/Label").GetText(), c.label);
    }
}

TEST_F(HudTest, AwardsInARowEachFloatAndTheTotalCountsUpToTheirSum) {
    MakeHud();
    engine::Transform& safeArea = Find("Canvas/PlayingWindow/SafeArea").GetTransform();
    // The floating texts are added behind the children already there, so loops that start at this
    // index meet just the new ones.
    const int before = safeArea.ChildCount();
    for (int value : {200, 100, 500}) {
        playing().AddXP(value, Vec3(0, 1, 5));
        Seconds(0.2f);  // the next award comes while the count is still running
    }
    // The sum 200 + 100 + 500 is held at once, while the label is still counting up towards it.
    EXPECT_EQ(playing().TotalRoundXP(), 800);
    std::vector<std::string> floating;
    for (int i = before; i < safeArea.ChildCount(); ++i)
        if (safeArea.GetChild(i)->GetSceneObject().GetComponent<game::AdditionalRoundXPText>())
            floating.push_back(
                safeArea.GetChild(i)->GetSceneObject().GetComponent<engine::Text>()->GetText());
    EXPECT_EQ(floating, (std::vector<std::string>{"+200", "+100", "+500"}));
    Seconds(0.6f);
    EXPECT_EQ(Label("Canvas/PlayingWindow/SafeArea/RoundXP/Total").GetText(), "800");
    // By now 2.1 s have passed since the last award, enough for its text to finish as well.
    Seconds(1.5f);
    for (int i = before; i < safeArea.ChildCount(); ++i)
        EXPECT_FALSE(safeArea.GetChild(i)->GetSceneObject().ActiveSelf())
            << "each floats up, fades and is put away";
}

TEST_F(HudTest, ASecondFeverBannerWithinItsShowingRestartsIt) {
    MakeHud();
    engine::Text& banner = Label("Canvas/PlayingWindow/SafeArea/FeverBall");
    EXPECT_EQ(banner.Color().a, 0.0f);
    game::InGameEvents::Trigger(GameEventType::EnemyWillThrowFeverBall);
    Seconds(1.5f);
    EXPECT_EQ(banner.Color().a, 1.0f);
    game::InGameEvents::Trigger(GameEventType::EnemyWillThrowFeverBall);
    // The first showing would have ended at 2.7 s and the second, begun at 1.5 s, runs until 4.2
    // s, so a visible banner at 3 s must come from the restart.
    Seconds(1.5f);  // 3 s after the first: that showing alone would be over
    EXPECT_EQ(banner.Color().a, 1.0f) << "the second showing runs its own 2.7 s";
    Seconds(1.4f);
    EXPECT_EQ(banner.Color().a, 0.0f);
    // With alpha at zero a colour cycle would go on unseen, so the whole colour is compared half a
    // second apart.
    const engine::Rgba settled = banner.Color();
    Seconds(0.5f);
    EXPECT_EQ(banner.Color(), settled) << "no colour cycle is left running";
}

}  // namespace
