/*
 * Checks how queued input turns into the state that Input reports. Events go into the engine's
 * InputSystem through its Queue calls and take effect at the next engine.Step(), after which the
 * static Input queries are read.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"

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

    // The delta is measured from the previous position: 15 - 10 = 5 and 26 - 20 = 6. The step
    // after it has no events, so the delta returns to zero although the pointer is still down.
    in.QueuePointerMove({15, 26});
    engine.Step();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_FALSE(Input::PointerBegan());
    EXPECT_EQ(Input::PointerDelta(), Vec2(5, 6));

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
    // Both events fall into one step, so each edge must be reported even though the pointer ends
    // up released, at the later position.
    in.QueuePointerDown({1, 1});
    in.QueuePointerUp({2, 2});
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
    // GetKeyDown marks the change from up to down, so a second down event without a release
    // between must not set it again.
    in.QueueKey(Key::Escape, true);  // a repeat while held
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    in.QueueKey(Key::Escape, false);
    engine.Step();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST(InputSystemTest, EventsQueuedDuringAFrameApplyAtTheNextInputStep) {
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueuePointerDown({5, 5});
    EXPECT_FALSE(Input::PointerPressed()) << "nothing changes until the frame samples input";
    engine.Step();
    EXPECT_TRUE(Input::PointerPressed());
}
