/*
 * Drives the input system through queued pointer, mouse and key events and checks what the static
 * Input queries report after a frame. A test builds its own Engine, queues events on the
 * InputSystem it gets from that engine, and calls Step, which applies the queue; until then the
 * queries keep their earlier answers. Held state lasts from frame to frame, while began, ended,
 * down and up are edges that are gone after the next Step. Assertions on edges must therefore come
 * straight after the Step that applies the event.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"

using namespace engine;

TEST(InputSystemTest, EdgesLastOneFrameAndTheStateHoldsBetweenEvents) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueuePointerDown({10, 20});
    engine.Step();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerBegan());
    EXPECT_FALSE(Input::PointerEnded());
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));

    in.QueuePointerMove({15, 26});
    engine.Step();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_FALSE(Input::PointerBegan());
    // The delta is measured against the previous frame's position: (15, 26) less (10, 20) gives
    // (5, 6).
    EXPECT_EQ(Input::PointerDelta(), Vec2(5, 6));

    // An empty frame has to clear the delta; otherwise the last movement would be read again while
    // the pointer rests.
    engine.Step();
    EXPECT_EQ(Input::PointerDelta(), Vec2(0, 0));

    in.QueuePointerUp({15, 26});
    engine.Step();
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerEnded());
    engine.Step();
    EXPECT_FALSE(Input::PointerEnded());
}

TEST(InputSystemTest, ATapInsideOneFrameReportsBothEdges) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueuePointerDown({1, 1});
    in.QueuePointerUp({2, 2});
    // Both events are applied in one Step, so began and ended are true together while pressed
    // already shows the final state. The position is that of the later event, (2, 2).
    engine.Step();
    EXPECT_TRUE(Input::PointerBegan());
    EXPECT_TRUE(Input::PointerEnded());
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vec2(2, 2));
}

TEST(InputSystemTest, KeysGoDownOnceWhileHeld) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueueKey(Key::Escape, true);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    in.QueueKey(Key::Escape, true);  // a repeat while held
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    in.QueueKey(Key::Escape, false);
    engine.Step();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Space));

    // Letters and digits have their own state, the last of each range included.
    for (Key key : {Key::A, Key::K, Key::Z, Key::Digit0, Key::Digit8, Key::Digit9})
        in.QueueKey(key, true);
    engine.Step();
    for (Key key : {Key::A, Key::K, Key::Z, Key::Digit0, Key::Digit8, Key::Digit9})
        EXPECT_TRUE(Input::GetKeyDown(key)) << static_cast<int>(key);
    EXPECT_FALSE(Input::GetKey(Key::B));
    EXPECT_FALSE(Input::GetKey(Key::Digit1));
}

TEST(InputSystemTest, AKeyGoesUpOnceAndAQuickPressReportsBothEdges) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueueKey(Key::S, true);
    engine.Step();
    // Pressing must not raise the up edge; the key has to be seen down before a release counts.
    EXPECT_FALSE(Input::GetKeyUp(Key::S));
    in.QueueKey(Key::S, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::S));
    in.QueueKey(Key::S, false);  // up again while up: no second edge
    engine.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::S));

    // Down and up inside one frame: both edges that frame, and the key is not held after.
    in.QueueKey(Key::Digit2, true);
    in.QueueKey(Key::Digit2, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Digit2));
    EXPECT_TRUE(Input::GetKeyUp(Key::Digit2));
    EXPECT_FALSE(Input::GetKey(Key::Digit2));
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Digit2));
    EXPECT_FALSE(Input::GetKeyUp(Key::Digit2));
}

TEST(InputSystemTest, EventsQueuedDuringAFrameApplyAtTheNextInputStep) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueuePointerDown({5, 5});
    // The event is already queued here, so this pins down that queuing alone changes nothing.
    EXPECT_FALSE(Input::PointerPressed()) << "nothing changes until the frame samples input";
    engine.Step();
    EXPECT_TRUE(Input::PointerPressed());
}

TEST(InputSystemTest, OnADesktopTheMouseIsThePrimaryPointerAndStaysOnTheScreen) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    EXPECT_FALSE(Input::TouchSupported());
    in.QueueMouseDown({100, 200});
    engine.Step();
    EXPECT_TRUE(Input::MouseWentDown());
    EXPECT_TRUE(Input::MouseHeld());
    EXPECT_EQ(Input::TouchCount(), 0) << "a click is not a touch";
    EXPECT_TRUE(Input::PointerBegan());

    // A drag out of the window (the mouse is captured while held) is clipped to the screen's edge.
    in.QueueMouseMove({-40, Screen::Height() + 300.0f});
    // The x of -40 is raised to 0 and the y, 300 past the bottom value, is lowered to the screen's
    // height. The edge itself is a legal position, so the limit is Height() and not Height() - 1.
    engine.Step();
    EXPECT_EQ(Input::MousePosition(), Vec2(0, static_cast<float>(Screen::Height())));
    EXPECT_EQ(Input::PointerPosition(), Input::MousePosition());
    // The release carries a position of its own, one unit too far right, and is clipped like a
    // move. It must still end the press normally: ended, but not canceled.
    in.QueueMouseUp({Screen::Width() + 1.0f, 10});
    engine.Step();
    EXPECT_TRUE(Input::MouseWentUp());
    EXPECT_TRUE(Input::PointerEnded());
    EXPECT_FALSE(Input::PointerCanceled());
    EXPECT_EQ(Input::MousePosition(), Vec2(static_cast<float>(Screen::Width()), 10));
}
