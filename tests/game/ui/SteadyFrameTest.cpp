// Frames in which the windows only wait (a hint holding the game, a finished result, the home
// window's pulse and finger) make nothing on the heap.
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "tests/game/ui/WindowTest.h"

namespace {

class SteadyFrameTest : public windowtest::WindowTest {};

TEST_F(SteadyFrameTest, WaitingWindowsAllocateNothingPerFrame) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizers own operator new";
    for (const char* state : {"bonus-home", "hold", "reflect", "lock-on", "result"}) {
        SCOPED_TRACE(state);
        engine::PlayerPrefs::DeleteAll();  // each state starts from a fresh save
        Fresh();
        ASSERT_TRUE(windowtest::ReachNamed(W(), state));
        W().Seconds(0.5f);  // whatever a state starts settles first
        EXPECT_EQ(allocations::During([&] { W().Seconds(1.0f); }), 0);
    }
}

}  // namespace
