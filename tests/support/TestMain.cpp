#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through listeners; set CATCHBACK_TEST_LOG=1 to see it on stderr.
    const char* echo = std::getenv("CATCHBACK_TEST_LOG");
    engine::Log::SetEchoToStderr(echo && *echo == '1');
    return RUN_ALL_TESTS();
}
