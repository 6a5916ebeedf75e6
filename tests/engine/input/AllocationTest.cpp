// Input is read every frame: touches, the mouse and the scripted finger allocate nothing once warm.

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"

using namespace engine;

TEST(InputAllocations, FramesOfTouchesAndAScriptedFingerAllocateNothing) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    {
        std::vector<int>* probe = nullptr;
        long seen = allocations::During([&] { probe = new std::vector<int>(3); });
        delete probe;
        ASSERT_GE(seen, 1);
    }
    // Two fingers on a touch screen, one of them tapping and lifting over and over, plus the mouse.
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.SetTouchScreen(true);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 50);
            if (i % 10 == 0) in.QueueFingerDown(1, 1, {x, 10});
            in.QueueFingerMove(1, 1, {x, 20});
            if (i % 10 == 5) in.QueueFingerUp(1, 1, {x, 20});
            if (i == 0) in.QueueFingerDown(1, 2, {300, 300});
            in.QueueFingerMove(1, 2, {300, 300.0f + x});
            in.QueueMouseMove({x, x});
            engine.Step();
        }
    };
    frames(20);  // warm: every vector at its working size
    EXPECT_EQ(allocations::During([&] { frames(200); }), 0);

    std::string text;
    for (int frame = 1; frame <= 400; frame += 4)
        text += std::to_string(frame) + " down 0.1 0.1\n" + std::to_string(frame + 1) + " move 0.2 0.3\n" +
                std::to_string(frame + 2) + " up 0.2 0.3\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "drag", script, error)) << error;
    Engine scripted;
    scripted.GetSystem<InputSystem>().PlayScript(std::move(script));
    scripted.RunFrames(20);
    EXPECT_EQ(allocations::During([&] { scripted.RunFrames(300); }), 0);
}
