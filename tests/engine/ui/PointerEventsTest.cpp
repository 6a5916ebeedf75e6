// Pointer events from a scripted finger, and what buttons and toggles do with them.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/ClickTarget.h"

using namespace engine;
using List = std::vector<std::string>;

namespace {

// The events without the drag ones (the recorders take drags too; drags have their own test).
List WithoutDrags(const List& journal) {
    List out;
    for (const std::string& e : journal)
        if (e.find("Drag") == std::string::npos) out.push_back(e);
    return out;
}

class PointerEventsTest : public ::testing::Test {
  public:
    // 1080 x 1920 pixels, scale 1. "Panel" (a recorder) holds the image "Icon"; "Other" is a
    // second recorder to the right; the left third of the screen is empty.
    void SetUp() override {
        uitest::ClickTarget::Journal().clear();
        canvas = &uitest::MakeCanvas();
        panel = &uitest::MakePanel(canvas->Rect(), "Panel", {0, 0}, {300, 300});
        panel->GetSceneObject().AddComponent<uitest::PointerRecorder>(journal);
        icon = &uitest::MakePanel(panel->Rect(), "Icon", {0, 0}, {100, 100});
        other = &uitest::MakePanel(canvas->Rect(), "Other", {300, 0}, {200, 200});
        other->GetSceneObject().AddComponent<uitest::PointerRecorder>(journal);
    }
    // The newest engine: a test may make a fresh one per case and build the same scene in it.
    static InputSystem& Input() { return Engine::Current().GetSystem<InputSystem>(); }
    static void Down(Vec2 p) {
        Input().QueuePointerDown(p);
        Engine::Current().Step();
    }
    static void Move(Vec2 p) {
        Input().QueuePointerMove(p);
        Engine::Current().Step();
    }
    static void Up(Vec2 p) {
        Input().QueuePointerUp(p);
        Engine::Current().Step();
    }
    static void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }

    static constexpr Vec2 CENTRE{540, 960};
    static constexpr Vec2 OTHER{840, 960};
    static constexpr Vec2 EMPTY{100, 960};
    uitest::ScreenSize screen{1080, 1920};
    Engine engine;
    std::vector<std::string> journal;
    Canvas* canvas = nullptr;
    Image* panel = nullptr;
    Image* icon = nullptr;
    Image* other = nullptr;
};

TEST_F(PointerEventsTest, ATapOnAChildReachesTheHandlerAboveIt) {
    Tap(CENTRE);
    EXPECT_EQ(journal, (List{"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click", "Panel.Exit"}));

    // Down and up inside one frame is still a tap.
    journal.clear();
    Input().QueuePointerDown(OTHER);
    Input().QueuePointerUp(OTHER);
    Engine::Current().Step();
    EXPECT_EQ(journal, (List{"Other.Enter", "Other.Down", "Other.Up", "Other.Click", "Other.Exit"}));

    // Nothing for a tap on nothing.
    journal.clear();
    Tap(EMPTY);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerEventsTest, SlidingOffAndBackDecidesTheClick) {
    Down(CENTRE);
    Move(OTHER);
    Move(EMPTY);
    Up(EMPTY);
    // Other was only slid over: enter and exit, but its press never came.
    EXPECT_EQ(WithoutDrags(journal),
              (List{"Panel.Enter", "Panel.Down", "Panel.Exit", "Other.Enter", "Other.Exit", "Panel.Up"}));

    journal.clear();
    Down(CENTRE);
    Move(EMPTY);
    Move(CENTRE + Vec2{20, 0});
    Up(CENTRE + Vec2{20, 0});
    EXPECT_EQ(WithoutDrags(journal), (List{"Panel.Enter", "Panel.Down", "Panel.Exit", "Panel.Enter",
                                           "Panel.Up", "Panel.Click", "Panel.Exit"}));

    // Pressed on nothing and released on the panel: no click.
    journal.clear();
    Down(EMPTY);
    Move(CENTRE);
    Up(CENTRE);
    EXPECT_EQ(journal, (List{"Panel.Enter", "Panel.Exit"}));
}

TEST_F(PointerEventsTest, EnterAndExitGoUpTheWholeChain) {
    icon->GetSceneObject().AddComponent<uitest::PointerRecorder>(journal);
    Down(CENTRE);
    Move(CENTRE + Vec2{100, 0});  // off the icon, still on the panel
    Up(CENTRE + Vec2{100, 0});
    // The icon takes the press now (it has a down handler of its own), so releasing on the panel
    // is no click.
    EXPECT_EQ(WithoutDrags(journal),
              (List{"Icon.Enter", "Panel.Enter", "Icon.Down", "Icon.Exit", "Icon.Up", "Panel.Exit"}));
}

TEST_F(PointerEventsTest, AThrowingHandlerIsReportedAndTheOthersStillRun) {
    testsupport::LogCapture log;
    struct Thrower : Behaviour, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("handler broke"); }
    };
    panel->GetSceneObject().AddComponent<Thrower>();
    Tap(CENTRE);
    EXPECT_TRUE(log.Contains("handler broke"));
    EXPECT_EQ(journal, (List{"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click", "Panel.Exit"}));
}

class ControlsTest : public PointerEventsTest {
  public:
    void SetUp() override {
        PointerEventsTest::SetUp();
        target = &panel->GetSceneObject().AddComponent<uitest::ClickTarget>();
        button = &other->GetSceneObject().AddComponent<Button>();
        button->SetOnClickCalls({ComponentCall(Ref<Component>(target), "OnClickPlay")});
        button->AddListener([this] { journal.push_back("listener"); });
    }
    uitest::ClickTarget* target = nullptr;
    Button* button = nullptr;
};

TEST_F(ControlsTest, AButtonRunsItsCallsThenItsListeners) {
    Tap(OTHER);
    EXPECT_EQ(uitest::ClickTarget::Journal(), (List{"Panel.play"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "listener"), 1);

    // A call that throws is reported; the ones after it still run.
    testsupport::LogCapture log;
    uitest::ClickTarget::Journal().clear();
    button->SetOnClickCalls({ComponentCall(Ref<Component>(target), "Boom"),
                             ComponentCall(Ref<Component>(target), "OnClickPlay")});
    Tap(OTHER);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(uitest::ClickTarget::Journal(), (List{"Panel.play"}));
}

TEST_F(ControlsTest, ANonInteractableButtonDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(ControlsTest&)> change;
    } cases[] = {
        {"own flag", [](ControlsTest& t) { t.button->SetInteractable(false); }},
        {"canvas group above",
         [](ControlsTest& t) {
             t.other->GetSceneObject().AddComponent<CanvasGroup>().SetInteractable(false);
         }},
        {"button disabled", [](ControlsTest& t) { t.button->SetEnabled(false); }},
        {"object inactive", [](ControlsTest& t) { t.other->GetSceneObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine fresh;
        SetUp();
        c.change(*this);
        Tap(OTHER);
        EXPECT_TRUE(uitest::ClickTarget::Journal().empty());
        button->Press();
        EXPECT_TRUE(uitest::ClickTarget::Journal().empty());
    }
}

TEST_F(ControlsTest, APressedButtonTintsItsGraphicUntilReleased) {
    button->SetPressedColor({0.5f, 0.5f, 0.5f, 1});
    button->SetPressedScale(0.9f);
    Down(OTHER);
    EXPECT_EQ(other->Tint(), Rgba(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, 0.9f);
    Move(EMPTY);
    EXPECT_EQ(other->Tint(), Rgba::White());
    EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, 1.0f);
    Up(EMPTY);
    button->SetInteractable(false);
    EXPECT_EQ(other->Tint(), button->DisabledColor());
}

TEST_F(ControlsTest, AToggleFlipsAndPassesItsState) {
    Image& mark = uitest::MakePanel(panel->Rect(), "Mark", {0, 0}, {20, 20});
    Toggle& toggle = panel->GetSceneObject().AddComponent<Toggle>();
    toggle.SetCheckGraphic(&mark);
    toggle.SetOnValueChangedCalls({ComponentCall(Ref<Component>(target), "OnToggled")});
    bool heard = false;
    toggle.AddListener([&](bool on) { heard = on; });
    EXPECT_FALSE(mark.Enabled());

    Tap(CENTRE);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());
    EXPECT_TRUE(heard);
    Tap(CENTRE);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(uitest::ClickTarget::Journal(), (List{"Panel.on", "Panel.off"}));

    // Set from code without telling anyone (a window showing the stored setting).
    toggle.SetIsOn(true, false);
    EXPECT_TRUE(mark.Enabled());
    EXPECT_EQ(uitest::ClickTarget::Journal().size(), 2u);
}

}  // namespace
