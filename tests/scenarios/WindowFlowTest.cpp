// The windows and the progression in the real program, from the launch scene on: the first level
// (the throw tutorial) played to its result window, the next-level button tapped twice, and the
// second level loaded with the stored progress advanced; and a lost level retried from the defeat
// window. The two levels are a small stage of the
// test's own (tests/scenarios/content/StandingThrower: one standing thrower) put in place of the
// shipped first two of a copy of the shipped content, so the shipped levels can change freely.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = CATCHBACK_SOURCE_DIR;

class WindowFlowTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        fs::copy(SOURCE / "assets", _dir / "assets", fs::copy_options::recursive);
        for (const char* level : {"Stage-1", "Stage-2"})
            fs::copy_file(SOURCE / "tests/scenarios/content/StandingThrower.scene.json",
                          _dir / "assets/scenes" / (std::string(level) + ".scene.json"),
                          fs::copy_options::overwrite_existing);
    }
    int Run(const std::string& arguments, std::string& output) {
        return testsupport::RunProgramIn(_dir, testsupport::ProgramInBuild("catchback"),
                                         arguments + " --data-dir '" + (_dir / "data").string() + "'",
                                         output);
    }
    // The game time of the n-th (from 0) line that starts with `prefix`; -1 when there is none.
    static double TimeOf(const std::string& output, const std::string& prefix, int n = 0) {
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix + " frame=", 0) == 0 && n-- == 0)
                return std::stod(line.substr(line.find("time=") + 5));
        return -1;
    }
    static std::vector<std::string> Events(const std::string& output) {
        std::vector<std::string> names;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("event ", 0) == 0) names.push_back(line.substr(6, line.find(" frame=") - 6));
        return names;
    }
};

TEST_F(WindowFlowTest, TheFirstLevelIsPlayedToItsResultAndTheNextButtonLeadsToTheSecond) {
    // Start with a tap; the enemy throws while the finger is up (frame 136), so the tutorial holds
    // the game until the finger comes down below where the ball will be (frame 160); the hand
    // catches it, the finger aims over the enemy and lifts (the homing ball wins the level at about
    // frame 266); the result window's next-level button (the middle of the screen, 1/8 up) comes
    // up about 4.3 s later and is tapped twice.
    std::ofstream(_dir / "play.txt") << "40 down 0.5 0.3\n41 up 0.5 0.3\n"
                                        "160 down 0.5 0.4\n210 move 0.5 0.33\n240 up 0.5 0.33\n"
                                        "540 down 0.5 0.125\n541 up 0.5 0.125\n"
                                        "545 down 0.5 0.125\n546 up 0.5 0.125\n";
    std::string output;
    ASSERT_EQ(Run("--headless --frames 700 --seed 3 --trace-events --input-script play.txt", output), 0)
        << output;

    std::vector<std::string> events = Events(output);
    std::vector<std::string> milestones;
    for (const std::string& e : events)
        for (const char* wanted : {"LevelLoaded", "LevelStart", "EnemyThrowing", "BallCaught",
                                   "BallWillThrow", "EnemyKilled", "GameClear"})
            if (e == wanted) milestones.push_back(e);
    EXPECT_EQ(milestones,
              (std::vector<std::string>{"LevelLoaded", "LevelStart", "EnemyThrowing", "BallCaught",
                                        "BallWillThrow", "EnemyKilled", "GameClear", "LevelLoaded"}))
        << output;
    // Held still: 24 frames between the throw and the finger, but no game time.
    EXPECT_LT(TimeOf(output, "input BeginTouch", 1) - TimeOf(output, "event EnemyThrowing"), 2.0 / 60.0)
        << output;
    EXPECT_GT(TimeOf(output, "event LevelLoaded", 1), 540 / 60.0 - 1.0)
        << "the second level comes after the tap";

    std::string save;
    ASSERT_EQ(Run("save show", save), 0) << save;
    for (const char* stored :
         {R"("ClearCountKey": 1)", R"("NextLevelIndexKey": 1)", R"("CurrentLevelKey": "Stage-2")",
          R"("CurrentSkinGiftProgressKey": 34)", R"("TotalXPKey": 700)"})
        EXPECT_NE(save.find(stored), std::string::npos) << stored << "\n" << save;
}

TEST_F(WindowFlowTest, ALostLevelIsRetriedFromTheDefeatWindowWithNothingStored) {
    // Past the tutorials the first ball that reaches the body is fatal: the finger holds the hand
    // down in the corner until the thrower's ball has hit (about frame 188). The defeat window's
    // retry button (the middle of the screen, 0.156 up) is tapped twice once it is up, and the
    // retried level is started with a tap.
    std::string output;
    ASSERT_EQ(Run("save set ClearCountKey 2", output), 0) << output;
    std::ofstream(_dir / "play.txt") << "40 down 0.5 0.3\n41 up 0.5 0.3\n60 down 0.1 0.15\n250 up 0.1 0.15\n"
                                        "400 down 0.5 0.156\n401 up 0.5 0.156\n"
                                        "405 down 0.5 0.156\n406 up 0.5 0.156\n"
                                        "460 down 0.5 0.3\n461 up 0.5 0.3\n";
    ASSERT_EQ(Run("--headless --frames 500 --seed 3 --trace-events --input-script play.txt", output), 0)
        << output;

    std::vector<std::string> milestones;
    for (const std::string& e : Events(output))
        for (const char* wanted : {"LevelLoaded", "LevelStart", "PlayerDeath", "GameClear"})
            if (e == wanted) milestones.push_back(e);
    EXPECT_EQ(milestones, (std::vector<std::string>{"LevelLoaded", "LevelStart", "PlayerDeath", "LevelLoaded",
                                                    "LevelStart"}))
        << output;
    EXPECT_GT(TimeOf(output, "event LevelLoaded", 1), 400 / 60.0 - 1.0) << "the retry comes after the tap";

    // A lost play stores nothing but the level being played, which the retry plays again.
    std::string save;
    ASSERT_EQ(Run("save show", save), 0) << save;
    for (const char* stored : {R"("ClearCountKey": 2)", R"("NextLevelIndexKey": 0)",
                               R"("CurrentLevelKey": "Stage-1")", R"("TotalXPKey": 0)"})
        EXPECT_NE(save.find(stored), std::string::npos) << stored << "\n" << save;
    std::stringstream analytics;
    analytics << std::ifstream(_dir / "data" / "analytics.jsonl").rdbuf();
    EXPECT_NE(analytics.str().find(R"({"event":"mission_failed","params":{}})"), std::string::npos)
        << analytics.str();
}

}  // namespace
