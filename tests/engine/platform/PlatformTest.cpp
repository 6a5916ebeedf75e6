#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {
bool Parse(std::vector<const char*> args, PlatformOptions& o, std::vector<std::string>& rest,
           std::string& error) {
    args.insert(args.begin(), "prog");
    return ParsePlatformArgs(static_cast<int>(args.size()), args.data(), o, rest, error);
}
}  // namespace

TEST(PlatformOptionsTest, FlagsAreTakenOutAndTheRestKeptInOrder) {
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(Parse({"--data-dir", "/tmp/x", "--offscreen", "--windowed", "720x1280", "--screenshot",
                       "out.png", "--at-frame", "30", "--frames"},
                      o, rest, error))
        << error;
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.atFrame, 30);
    EXPECT_EQ(rest, (std::vector<std::string>{"prog", "--data-dir", "/tmp/x", "--frames"}));

    PlatformOptions d;
    ASSERT_TRUE(Parse({}, d, rest, error));
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    EXPECT_FALSE(d.offscreen);
    EXPECT_TRUE(d.screenshotPath.empty());
}

TEST(PlatformOptionsTest, MalformedValuesAreErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--windowed"}, "needs a value"},
        {{"--windowed", "540"}, "WIDTHxHEIGHT"},
        {{"--windowed", "x960"}, "WIDTHxHEIGHT"},
        {{"--windowed", "8x8"}, "WIDTHxHEIGHT"},
        {{"--windowed", "540x960junk"}, "WIDTHxHEIGHT"},
        {{"--at-frame", "0"}, "1 or more"},
        {{"--at-frame", "-3"}, "1 or more"},
        {{"--at-frame", "ten"}, "1 or more"},
        {{"--screenshot"}, "needs a value"},
        {{"--screenshot", ""}, "file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        PlatformOptions o;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, rest, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(PlatformLoopTest, AScreenshotRunStepsToTheFrameWritesAPngAndQuits) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "catchback_platform_test.png";
    std::filesystem::remove(path);
    Engine engine;
    PlatformOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 96;
    o.screenshotPath = path.string();
    o.atFrame = 5;
    ASSERT_EQ(RunPlatformLoop(engine, o), 0) << "needs an off-screen GL context (EGL + Mesa)";
    EXPECT_EQ(engine.FrameCount(), 5u);
    EXPECT_NEAR(engine.UnscaledTime(), 5.0 / 60.0, 1e-6) << "captured runs step fixed 1/60 s frames";
    EXPECT_EQ(Screen::Width(), 64);
    EXPECT_EQ(Screen::Height(), 96);
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f);
    char sig[8] = {};
    f.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(path);
    Screen::SetSize(540, 960);
}

TEST(PlatformLoopTest, AnUnwritableScreenshotFailsTheRun) {
    Engine engine;
    PlatformOptions o;
    o.offscreen = true;
    o.width = 32;
    o.height = 32;
    o.screenshotPath = "/nonexistent-folder/x.png";
    o.atFrame = 1;
    EXPECT_EQ(RunPlatformLoop(engine, o), 1);
    Screen::SetSize(540, 960);
}
