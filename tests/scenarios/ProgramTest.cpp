// The game program as a player's machine and support staff run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/game/data/TempDataFolder.h"
#include "tests/support/Programs.h"

namespace fs = std::filesystem;

namespace {

class ProgramTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        _game = testsupport::ProgramInBuild("catchback");
        ASSERT_TRUE(fs::exists(_game)) << "the game program is built next to the tests: " << _game;
    }
    int Run(const std::string& arguments, std::string& output) {
        return testsupport::RunProgram(_game, arguments + " --data-dir '" + _dir.string() + "'", output);
    }
    fs::path _game;
};

TEST_F(ProgramTest, AFirstHeadlessLaunchAnnouncesTheLevelAndReportsIt) {
    std::string output;
    ASSERT_EQ(Run("--headless --frames 120 --trace-events", output), 0) << output;
    // "event LevelLoaded frame=<n> time=<game seconds to the millisecond>"; headless frames are 1/60 s.
    const std::size_t at = output.find("event LevelLoaded frame=");
    ASSERT_NE(at, std::string::npos) << output;
    int frame = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "event LevelLoaded frame=%d", &frame), 1);
    char line[96];
    std::snprintf(line, sizeof line, "event LevelLoaded frame=%d time=%.3f\n", frame, frame / 60.0);
    EXPECT_EQ(output.compare(at, std::strlen(line), line), 0) << output;

    std::ifstream file(_dir / "analytics.jsonl");
    std::stringstream lines;
    lines << file.rdbuf();
    const std::string text = lines.str();
    const auto levelUp = text.find(R"("event":"level_up","level":1)");
    const auto started = text.find(R"("event":"mission_started","level":1)");
    ASSERT_NE(levelUp, std::string::npos) << text;
    ASSERT_NE(started, std::string::npos) << text;
    EXPECT_LT(levelUp, started) << "a first launch sends level-up 1 before mission-started 1";

    // The attempt stored its level, so a second launch replays it without another level-up.
    output.clear();
    ASSERT_EQ(Run("save show", output), 0) << output;
    EXPECT_NE(output.find(R"("CurrentLevelKey": "Stage-1")"), std::string::npos) << output;
}

TEST_F(ProgramTest, SaveCommandsSetShowAndReset) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* printed;  // a piece of what the command prints
    } cases[] = {
        {"save set ClearCountKey 7", 0, ""},          {"save set UnlockedHandSkinKey 0,3,5", 0, ""},
        {"save show", 0, R"("ClearCountKey": 7)"},    {"save set NoSuchKey 1", 1, "NoSuchKey"},
        {"save set ClearCountKey seven", 1, "seven"}, {"save reset", 0, ""},
        {"save show", 0, R"("ClearCountKey": 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(Run(c.arguments, output), c.exitCode) << output;
        EXPECT_NE(output.find(c.printed), std::string::npos) << output;
    }
    std::string output;
    ASSERT_EQ(Run("save set UnlockedHandSkinKey 0,3,5", output), 0);
    ASSERT_EQ(Run("save show", output), 0);
    // The list is decoded for reading; raw shows the stored text instead.
    EXPECT_NE(output.find("\"UnlockedHandSkinKey\": [\n    0,\n    3,\n    5\n  ]"), std::string::npos)
        << output;
}

}  // namespace
