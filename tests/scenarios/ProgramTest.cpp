// The game program as a player's machine and support staff run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
    EXPECT_NE(output.find("event LevelLoaded\n"), std::string::npos) << output;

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

TEST_F(ProgramTest, AStoredLevelWithoutASceneFileGivesWayToTheNextEntry) {
    std::string output;
    ASSERT_EQ(Run("save set CurrentLevelKey Stage-50", output), 0) << output;
    output.clear();
    ASSERT_EQ(Run("--headless --frames 120 --trace-events", output), 0) << output;
    EXPECT_NE(output.find("event LevelLoaded\n"), std::string::npos) << output;
    output.clear();
    ASSERT_EQ(Run("save show", output), 0) << output;
    EXPECT_NE(output.find(R"("CurrentLevelKey": "Stage-1")"), std::string::npos) << output;
}

// Replaces `from` by `to` in a text file.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    s.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << s;
}

TEST_F(ProgramTest, AHeadlessRunWhoseMainSceneCannotLoadStopsWithTheReason) {
    const fs::path shipped = fs::path(CATCHBACK_SOURCE_DIR) / "assets";
    struct Case {
        const char* what;
        std::function<void(const fs::path& assets)> breakIt;
        const char* reason;
    };
    const Case cases[] = {
        {"a faulty file",
         [](const fs::path& a) {
             std::ofstream(a / "scenes/Main.scene.json", std::ios::trunc) << "{\"objects\": [";
         },
         "Main.scene.json: /objects/0: parse error"},
        {"no file", [](const fs::path& a) { fs::remove(a / "scenes/Main.scene.json"); },
         "Main.scene.json: no such scene file"},
        {"not in the scene list",
         [](const fs::path& a) { Edit(a / "resources/SceneList.json", "\"Main\",", "\"Mainland\","); },
         "'Main' is not in the scene list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = _dir / "install";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(shipped, folder / "assets", fs::copy_options::recursive);
        c.breakIt(folder / "assets");
        std::string output;
        EXPECT_EQ(testsupport::RunProgramIn(
                      folder, _game, "--headless --frames 600 --data-dir '" + _dir.string() + "'", output),
                  1)
            << output;
        EXPECT_NE(output.find("catchback: the scene \"Main\" could not be loaded"), std::string::npos)
            << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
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
