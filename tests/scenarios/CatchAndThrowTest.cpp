// Whole catches and throws in the real program: enemies throw, the resting hand catches, the finger
// aims over an enemy and lifts, and the homing ball fells it. Each stage is a small one of the
// test's own (tests/scenarios/content) put in place of a test stage in a copy of the shipped
// content, so the shipped levels can change freely.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = CATCHBACK_SOURCE_DIR;

class CatchAndThrowTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        fs::copy(SOURCE / "assets", _dir / "assets", fs::copy_options::recursive);
    }
    // Puts the test's stage `content` in place of the listed test stage the runs play.
    void Stage(const std::string& content) {
        fs::copy_file(SOURCE / "tests/scenarios/content" / (content + ".scene.json"),
                      _dir / "assets/scenes" / (STAGE + ".scene.json"), fs::copy_options::overwrite_existing);
    }
    void Script(const std::string& steps) { std::ofstream(_dir / "play.txt") << steps; }
    int Run(const std::string& arguments, std::string& output, const std::string& data) {
        return testsupport::RunProgramIn(_dir, testsupport::ProgramInBuild("catchback"),
                                         arguments + " --level " + STAGE + " --seed " + std::to_string(seed) +
                                             " --input-script play.txt --data-dir '" +
                                             (_dir / data).string() + "'",
                                         output);
    }
    const std::string STAGE = "Stage-Test-HeadShot";
    int seed = 3;
    // The event, input and haptic lines, without their frame and time.
    static std::vector<std::string> Names(const std::string& output) {
        std::vector<std::string> names;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("event ", 0) == 0 || line.rfind("input ", 0) == 0 || line.rfind("haptic ", 0) == 0)
                names.push_back(line.substr(0, line.find(" frame=")));
        return names;
    }
    // The game time of the first line starting with `prefix`; -1 when there is none.
    static double TimeOf(const std::string& output, const std::string& prefix) {
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix + " frame=", 0) == 0) return std::stod(line.substr(line.find("time=") + 5));
        return -1;
    }
};

// Start the level, let the enemy's ball land in the resting hand, aim over the enemy from frame
// 190 and let go at frame 215.
const char* const CATCH_AIM_THROW = "40 down 0.5 0.3\n41 up 0.5 0.3\n190 down 0.5 0.33\n215 up 0.5 0.33\n";

TEST_F(CatchAndThrowTest, TheHandCatchesLocksOnAndThrowsAHomingBallThatWinsTheLevel) {
    Stage("StandingThrower");
    Script(CATCH_AIM_THROW);
    std::string output;
    ASSERT_EQ(Run("--headless --frames 300 --trace-events", output, "data"), 0) << output;
    const std::vector<std::string> expected = {
        "event LevelLoaded", "event NavMeshBuilded", "event PlayerSpawned",   "input BeginTouch",
        "event LevelStart",  "event PhaseStarted",   "input EndTouch",        "event EnemyThrowing",
        "event BallCaught",  "haptic HeavyImpact",   "input BeginTouch",      "haptic LightImpact",
        "input EndTouch",    "event BallWillThrow",  "event BallDidThrow",    "haptic MediumImpact",
        "event EnemyKilled", "event PhaseEnded",     "event PlayerReachGoal", "event GameClear",
    };
    EXPECT_EQ(Names(output), expected) << output;
    // The catch pulse comes with the catch, the lock pulse while the finger aims, and the throw
    // waits for the release.
    EXPECT_EQ(TimeOf(output, "haptic HeavyImpact"), TimeOf(output, "event BallCaught"));
    EXPECT_GT(TimeOf(output, "haptic LightImpact"), 190 / 60.0 - 1e-6);
    EXPECT_LT(TimeOf(output, "haptic LightImpact"), 215 / 60.0);
    EXPECT_NEAR(TimeOf(output, "event BallWillThrow"), 215 / 60.0, 1e-3);

    std::string again;
    ASSERT_EQ(Run("--headless --frames 300 --trace-events", again, "again"), 0) << again;
    EXPECT_EQ(again, output) << "the same script and seed play the same game";
}

// Every kind of enemy in one phase: their balls come in, the resting hand catches one, the aim
// locks the standing thrower in the middle and the homing throw fells it while the fight goes on.
TEST_F(CatchAndThrowTest, InAFightWithEveryKindTheLockedEnemyFallsToTheHomingThrow) {
    Stage("EveryKind");
    Script("40 down 0.5 0.3\n41 up 0.5 0.3\n195 down 0.5 0.33\n215 up 0.5 0.33\n");
    seed = 5;
    std::string output;
    ASSERT_EQ(Run("--headless --frames 300 --trace-events", output, "data"), 0) << output;
    const std::vector<std::string> names = Names(output);
    auto at = [&](const std::string& name, std::size_t from = 0) {
        return static_cast<std::size_t>(std::find(names.begin() + from, names.end(), name) - names.begin());
    };
    const std::size_t caught = at("event BallCaught");
    ASSERT_LT(caught, names.size()) << output;
    EXPECT_GE(std::count(names.begin(), names.begin() + caught, "event EnemyThrowing"), 3)
        << "several kinds threw before the catch";
    const std::size_t aimed = at("input BeginTouch", caught);
    const std::size_t locked = at("haptic LightImpact", aimed);
    const std::size_t thrown = at("event BallDidThrow", locked);
    const std::size_t killed = at("event EnemyKilled", thrown);
    EXPECT_LT(locked, at("input EndTouch", aimed)) << "the lock comes while the finger aims";
    EXPECT_LT(killed, names.size()) << output;
    EXPECT_EQ(std::count(names.begin(), names.end(), "event EnemyKilled"), 1) << "only the locked enemy";
    EXPECT_EQ(std::count(names.begin(), names.end(), "event PhaseEnded"), 0) << "the others fight on";
}

// The picture of the aim: the ball in hand, the enemy behind it outlined and marked.
TEST_F(CatchAndThrowTest, TheLockedTargetIsOutlinedAndMarkedAboveTheBallInHand) {
    Stage("StandingThrower");
    Script(CATCH_AIM_THROW);
    std::string output;
    ASSERT_EQ(Run("--offscreen --screenshot aim.png --at-frame 210", output, "data"), 0) << output;
    std::string error;
    auto picture = engine::Texture2D::Load((_dir / "aim.png").string(), error);
    ASSERT_TRUE(picture) << error;
    const int w = picture->Width(), h = picture->Height();
    const std::vector<std::uint8_t>& px = picture->Pixels();
    // Counts pixels in a box (from the top left) that pass `test`.
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
                n += test(p[0], p[1], p[2]);
            }
        return n;
    };
    auto yellow = [](int r, int g, int b) { return r > 220 && g > 170 && b < 90; };
    auto orange = [](int r, int g, int b) { return r > 220 && g > 100 && g < 190 && b < 80; };
    auto red = [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; };
    auto white = [](int r, int g, int b) { return r > 225 && g > 225 && b > 225; };
    EXPECT_GT(count(220, 390, 320, 480, red), 600) << "the enemy stands in the middle of the view";
    EXPECT_GT(count(200, 380, 340, 580, orange), 150) << "its lock outline is drawn";
    EXPECT_GT(count(240, 320, 300, 380, yellow), 30) << "the marker points down at it";
    EXPECT_GT(count(220, 470, 320, 560, white), 2000) << "the ball sits in the hand below the aim";
}

}  // namespace
