// Touches as the platform queues them: phases one frame each, stable touch numbers, cancels, the
// mouse on a touch screen and the scripted finger.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"

using namespace engine;

namespace {

// The device half of a finger's identity. Its value is arbitrary; DEVICE + 1 serves as a second
// device.
constexpr std::int64_t DEVICE = 7;

// Turns a phase into the word the expected strings use. The switch has no default, so the return
// after it covers a value that matches no enumerator.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// This frame's touches as "index:finger Phase x,y", joined by " | ".
std::string Reported() {
    std::string text;
    // The text follows the order of Input::Touches(), so the expected strings also check that
    // order. %g drops trailing zeros, which is why 10.0f appears as "10" in them.
    for (const Touch& t : Input::Touches()) {
        char line[96];
        std::snprintf(line, sizeof line, "%s%d:%lld %s %g,%g", text.empty() ? "" : " | ", t.index,
                      static_cast<long long>(t.fingerId), PhaseName(t.phase), t.position.x, t.position.y);
        text += line;
    }
    return text;
}

// Fixture for tests on a touch screen. The member order matters: in is initialised from engine, so
// engine must be declared first. SetUp turns the touch screen on before the test body queues
// anything.
class TouchTest : public ::testing::Test {
  protected:
    void SetUp() override { in.SetTouchScreen(true); }

    // Steps one frame and says what it reported.
    std::string Step() {
        engine.Step();
        return Reported();
    }

    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
};

TEST_F(TouchTest, ADragGoesThroughEveryPhaseForOneFrameEachAndDrivesThePrimaryPointer) {
    EXPECT_TRUE(Input::TouchSupported());
    in.QueueFingerDown(DEVICE, 3, {10, 20});
    EXPECT_EQ(Step(), "0:3 Began 10,20");
    EXPECT_TRUE(Input::PointerBegan());
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::GetTouch(0)->deltaPosition, Vec2(0, 0));

    // Two moves in one frame are folded into one report. The touch ends at the last position, and
    // its delta runs from where the previous frame left it: (15, 26) less (10, 20) is (5, 6), not
    // the (3, 5) of the second move alone.
    in.QueueFingerMove(DEVICE, 3, {12, 21});
    in.QueueFingerMove(DEVICE, 3, {15, 26});
    EXPECT_EQ(Step(), "0:3 Moved 15,26");
    EXPECT_EQ(Input::GetTouch(0)->deltaPosition, Vec2(5, 6)) << "the whole frame's movement";
    EXPECT_EQ(Input::PointerDelta(), Vec2(5, 6));
    EXPECT_FALSE(Input::PointerBegan());

    EXPECT_EQ(Step(), "0:3 Stationary 15,26");
    // The phase depends on whether the position changed, not on whether a move event arrived.
    in.QueueFingerMove(DEVICE, 3, {15, 26});
    EXPECT_EQ(Step(), "0:3 Stationary 15,26") << "a move to where it is, is no move";
    EXPECT_EQ(Input::PointerDelta(), Vec2(0, 0));

    // The up event moves the finger as well, from x 15 to 16. The phase stays Ended and the
    // movement shows only in the delta, (1, 0), so code that reads deltas must not skip the last
    // frame.
    in.QueueFingerUp(DEVICE, 3, {16, 26});
    EXPECT_EQ(Step(), "0:3 Ended 16,26");
    EXPECT_EQ(Input::GetTouch(0)->deltaPosition, Vec2(1, 0));
    EXPECT_TRUE(Input::PointerEnded());
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_FALSE(Input::MouseHeld()) << "a finger is never also a mouse press";

    // An ended touch is listed for one frame and then dropped, while the primary pointer keeps its
    // last position.
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerEnded());
    EXPECT_EQ(Input::PointerPosition(), Vec2(16, 26)) << "the pointer stays where it lifted";
}

// Shows how a finger's edges are spread over frames. A touch has one phase per frame, so when a
// second edge arrives in the same frame it is held back for the next. The events are queued once,
// and the later reports come from further Steps with nothing new queued.
TEST(TouchEdgesTest, EdgesThatArriveInOneFrameAreReportedOneFrameEach) {
    struct Case {
        const char* name;
        bool downBefore;  // finger 1 is already down at (5,5) before the frame
        std::function<void(InputSystem&)> frame;
        std::vector<std::string> reports;  // what this frame and the following ones report
    } cases[] = {
        {"a tap inside one frame",
         false,
         [](InputSystem& in) {
             // Began and Ended cannot share a frame here, so the up waits and its position, 2,2,
             // appears only in the second report.
             in.QueueFingerDown(DEVICE, 1, {1, 1});
             in.QueueFingerUp(DEVICE, 1, {2, 2});
         },
         {"0:1 Began 1,1", "0:1 Ended 2,2", ""}},
        {"a tap that moved",
         false,
         [](InputSystem& in) {
             // The move is merged into the Began frame, which therefore reports 3,3 and not the
             // landing point 1,1. The up still waits a frame and brings 4,4.
             in.QueueFingerDown(DEVICE, 1, {1, 1});
             in.QueueFingerMove(DEVICE, 1, {3, 3});
             in.QueueFingerUp(DEVICE, 1, {4, 4});
         },
         {"0:1 Began 3,3", "0:1 Ended 4,4", ""}},
        {"lifted and pressed again",
         true,
         [](InputSystem& in) {
             // The finger was held before this frame, so the up can be reported at once and the
             // new down is what waits. The frame after that, with no events, reports Stationary.
             in.QueueFingerUp(DEVICE, 1, {5, 5});
             in.QueueFingerDown(DEVICE, 1, {8, 8});
         },
         {"0:1 Ended 5,5", "0:1 Began 8,8", "0:1 Stationary 8,8"}},
        {"two taps inside one frame",
         false,
         [](InputSystem& in) {
             // Four edges take four frames. The order of the queue is kept, so the second tap
             // cannot begin before the first has ended.
             in.QueueFingerDown(DEVICE, 1, {1, 1});
             in.QueueFingerUp(DEVICE, 1, {1, 1});
             in.QueueFingerDown(DEVICE, 1, {2, 2});
             in.QueueFingerUp(DEVICE, 1, {2, 2});
         },
         {"0:1 Began 1,1", "0:1 Ended 1,1", "0:1 Began 2,2", "0:1 Ended 2,2", ""}},
        {"another finger lands as the first lifts: it waits to be touch 0",
         true,
         [](InputSystem& in) {
             // Touch 0 is still listed as Ended in this frame. Finger 2 is held back until that
             // number is free instead of starting as touch 1, which would leave it unable to drive
             // the primary pointer.
             in.QueueFingerUp(DEVICE, 1, {5, 5});
             in.QueueFingerDown(DEVICE, 2, {9, 9});
         },
         {"0:1 Ended 5,5", "0:2 Began 9,9", "0:2 Stationary 9,9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        InputSystem& in = engine.GetSystem<InputSystem>();
        in.SetTouchScreen(true);
        // This extra Step uses up the Began frame, so the events under test meet a finger that is
        // already held.
        if (c.downBefore) {
            in.QueueFingerDown(DEVICE, 1, {5, 5});
            engine.Step();
        }
        c.frame(in);
        // The expected list decides how many frames are run. A closing "" checks that the touch is
        // really gone and that nothing is left waiting.
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            engine.Step();
            std::string text;
            for (const Touch& t : Input::Touches()) {
                char line[64];
                std::snprintf(line, sizeof line, "%d:%lld %s %g,%g", t.index,
                              static_cast<long long>(t.fingerId), PhaseName(t.phase), t.position.x,
                              t.position.y);
                text += line;
            }
            EXPECT_EQ(text, c.reports[i]) << "frame " << i + 1;
        }
    }
}

TEST_F(TouchTest, ASecondFingerKeepsItsNumberAndNeverBecomesThePrimaryPointer) {
    in.QueueFingerDown(DEVICE, 10, {100, 100});
    Step();
    // Finger 11 lands while finger 10 is held, so it takes number 1 at once. Compare the table
    // above, where the first finger lifts in the same frame and the newcomer waits.
    in.QueueFingerDown(DEVICE, 11, {300, 300});
    in.QueueFingerMove(DEVICE, 10, {110, 100});
    EXPECT_EQ(Step(), "0:10 Moved 110,100 | 1:11 Began 300,300");
    EXPECT_FALSE(Input::PointerBegan()) << "the second finger's start is not the pointer's";
    EXPECT_EQ(Input::PointerPosition(), Vec2(110, 100));

    // Lifting finger 10 frees number 0 but must not renumber finger 11. From the next frame the
    // list holds just touch 1, so an index in the list is not the same as a touch number, and
    // GetTouch(0) is null although TouchCount() is 1.
    in.QueueFingerUp(DEVICE, 10, {110, 100});
    in.QueueFingerMove(DEVICE, 11, {320, 300});
    EXPECT_EQ(Step(), "0:10 Ended 110,100 | 1:11 Moved 320,300");
    EXPECT_EQ(Step(), "1:11 Stationary 320,300") << "the second finger stays touch 1";
    EXPECT_EQ(Input::GetTouch(0), nullptr);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::PointerPressed()) << "the pointer does not jump to the second finger";
    EXPECT_EQ(Input::PointerPosition(), Vec2(110, 100));

    in.QueueFingerDown(DEVICE, 12, {50, 60});
    EXPECT_EQ(Step(), "0:12 Began 50,60 | 1:11 Stationary 320,300") << "a new finger takes the free number 0";
    EXPECT_TRUE(Input::PointerBegan());
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 60));

    // The same finger id on another device is another finger.
    in.QueueFingerDown(DEVICE + 1, 12, {70, 80});
    // A finger is told apart by device and finger id together. With the id alone, this down would
    // be taken for finger 12, which is already held as touch 0.
    EXPECT_EQ(Step(), "0:12 Stationary 50,60 | 1:11 Stationary 320,300 | 2:12 Began 70,80");
}

TEST_F(TouchTest, ACancelEndsEveryTouchForOneFrameAndALateUpIsIgnored) {
    in.QueueFingerDown(DEVICE, 1, {10, 10});
    Step();
    // Finger 2 lands in the same frame as the cancel. Finger 1 is canceled at once, but finger 2
    // first gets its Began frame and is canceled one frame later, so code that tracks touches
    // never sees a cancel without a start.
    in.QueueFingerDown(DEVICE, 2, {20, 20});
    in.QueueCancelAllTouches();  // the window lost focus
    EXPECT_EQ(Step(), "0:1 Canceled 10,10 | 1:2 Began 20,20") << "a touch keeps its Began frame";
    EXPECT_TRUE(Input::PointerEnded());
    EXPECT_TRUE(Input::PointerCanceled());
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_EQ(Step(), "1:2 Canceled 20,20");
    EXPECT_FALSE(Input::PointerCanceled());

    in.QueueFingerUp(DEVICE, 1, {10, 10});  // the system reports the lost fingers lifting later
    // Neither finger is tracked any more, and a move for an unknown finger must not create a
    // touch.
    in.QueueFingerMove(DEVICE, 2, {25, 25});
    EXPECT_EQ(Step(), "");
    EXPECT_FALSE(Input::PointerEnded());

    in.QueueFingerDown(DEVICE, 3, {30, 30});
    Step();
    // Canceling a single finger carries a position, which is reported: 31,30 and not the last
    // known 30,30.
    in.QueueFingerCancel(DEVICE, 3, {31, 30});
    EXPECT_EQ(Step(), "0:3 Canceled 31,30");
}

TEST_F(TouchTest, OnATouchScreenTheMouseIsOneFingerAndOnlyOne) {
    // With the touch screen on, the mouse button acts as a finger with id 0, and the mouse queries
    // keep working beside it.
    in.QueueMouseDown({40, 50});
    EXPECT_EQ(Step(), "0:0 Began 40,50");
    EXPECT_TRUE(Input::MouseHeld());
    EXPECT_TRUE(Input::PointerBegan());
    in.QueueMouseMove({45, 50});
    EXPECT_EQ(Step(), "0:0 Moved 45,50");
    in.QueueFingerDown(DEVICE, 5, {200, 200});
    EXPECT_EQ(Step(), "0:0 Stationary 45,50 | 1:5 Began 200,200");
    // The move comes after the release in the same frame, so the touch must end at 45,50 and must
    // not be dragged on to 90,90.
    in.QueueMouseUp({45, 50});
    in.QueueMouseMove({90, 90});  // moving without the button held is no finger
    EXPECT_EQ(Step(), "0:0 Ended 45,50 | 1:5 Stationary 200,200");
    EXPECT_TRUE(Input::MouseWentUp());
    EXPECT_EQ(Step(), "1:5 Stationary 200,200");
}

TEST(ScriptedFingerTest, PlaysAtTheStartOfItsFramesAndOwnsTheTouches) {
    Engine engine;  // no touch screen: the script alone makes touch the primary input
    InputSystem& in = engine.GetSystem<InputSystem>();
    InputScript script;
    std::string error;
    // A script line holds the frame, the action, and x and y as fractions of the screen. Frames
    // count from 1, so "2 down" plays in the second Step.
    ASSERT_TRUE(InputScript::Parse("2 down 0.5 0.25\n4 move 1 1\n5 up 1 1\n", "s", script, error)) << error;
    in.PlayScript(std::move(script));
    EXPECT_TRUE(Input::TouchSupported());

    engine.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    engine.Step();
    ASSERT_NE(Input::GetTouch(0), nullptr);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
    // 0.5 of the width is 270 and 0.25 of the height is 240, which fits a screen of 540 x 960. A
    // different default screen size would change these numbers.
    EXPECT_EQ(Input::GetTouch(0)->position, Vec2(270, 240));
    EXPECT_TRUE(Input::PointerBegan());

    // Nothing real disturbs a replay: other fingers and the mouse make no touches.
    in.QueueFingerDown(DEVICE, 1, {5, 5});
    // The click reaches the mouse state but makes no touch, although on a touch screen it would.
    // The primary pointer stays with the scripted finger.
    in.QueueMouseDown({6, 6});
    engine.Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::MouseHeld()) << "the mouse itself still reads";
    EXPECT_EQ(Input::PointerPosition(), Vec2(270, 240));

    // This is the fourth Step, so "4 move 1 1" plays; the fractions 1 1 are the far corner,
    // exactly Width() by Height().
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0)->position,
              Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
