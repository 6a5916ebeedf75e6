// Stage-1 played by the real program from finger scripts (tests/scenarios/scripts): won from a
// fresh save, lost as a later level, and replayed to the same trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Taken from the source tree, so the scripts need no copying next to the built program.
const fs::path SCRIPTS = fs::path(CATCHBACK_SOURCE_DIR) / "tests/scenarios/scripts";

// Each run is a separate process with a data folder of its own below the test's temporary folder.
// What happened is judged from outside: by the printed event trace, by what `save show` prints and
// by the analytics file.
class LevelPlayTest : public testsupport::TempDataFolder {
  protected:
    int Run(const std::string& arguments, std::string& output, const std::string& data) {
        return testsupport::RunProgram(testsupport::ProgramInBuild("catchback"),
                                       arguments + " --data-dir '" + (_dir / data).string() + "'", output);
    }
    // The frame count and the seed are fixed here because the replay check compares two whole
    // outputs. At 1/60 s a frame, 1100 frames are about 18.3 s of game time, so a script has to
    // reach its end within that.
    int Play(const std::string& script, const std::string& arguments, std::string& output,
             const std::string& data) {
        return Run("--headless --frames 1100 --seed 5 --trace-events --input-script '" +
                       (SCRIPTS / script).string() + "' " + arguments,
                   output, data);
    }
    // The game events of a run's trace, by name.
    static std::vector<std::string> Events(const std::string& output) {
        std::vector<std::string> names;
        std::istringstream in(output);
        // In "event LevelLoaded frame=12 time=0.200" the name begins at 6 and the next space is at
        // 17, which gives 11 characters. A line with nothing after the name works too, since
        // substr stops at the end of the line.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("event ", 0) == 0) names.push_back(line.substr(6, line.find(' ', 6) - 6));
        return names;
    }
    // Asks the program instead of opening its database, so the text is in the form `save show`
    // prints and can be compared between two moments.
    std::string Stored(const std::string& data) {
        std::string out;
        EXPECT_EQ(Run("save show", out, data), 0);
        return out;
    }
    std::string Analytics(const std::string& data) {
        std::stringstream text;
        // If the file cannot be opened nothing is copied and the result is an empty string, so a
        // search for an expected event then fails with empty text.
        text << std::ifstream(_dir / data / "analytics.jsonl").rdbuf();
        return text.str();
    }
};

TEST_F(LevelPlayTest, AScriptWinsStageOneFromAFreshSaveAndReplaysToTheSameTrace) {
    std::string output;
    ASSERT_EQ(Play("Stage-1-win.txt", "", output, "first"), 0) << output;
    const std::vector<std::string> events = Events(output);
    // Guards the `end() - 2` below, which needs at least two elements.
    ASSERT_GE(events.size(), 2u) << output;
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"PlayerReachGoal", "GameClear"}))
        << output;
    int phases = 0, kills = 0;
    for (const std::string& e : events) {
        // A comparison adds 1 when it holds and 0 otherwise.
        phases += e == "PhaseEnded";
        kills += e == "EnemyKilled";
    }
    EXPECT_EQ(phases, 3);
    EXPECT_EQ(kills, 3);
    const std::string analytics = Analytics("first");
    EXPECT_NE(analytics.find(R"({"event":"mission_complete","params":{}})"), std::string::npos) << analytics;
    // One win moves the clear count from 0 to 1, and the level reported is the next one, 2.
    EXPECT_NE(analytics.find(R"({"event":"level_up","level":2,"params":{}})"), std::string::npos)
        << analytics;
    const std::string stored = Stored("first");
    EXPECT_NE(stored.find(R"("ClearCountKey": 1)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("CurrentLevelKey": "")"), std::string::npos) << stored;

    std::string again;
    // A second folder, because the first now holds a clear and would not start the same game.
    ASSERT_EQ(Play("Stage-1-win.txt", "", again, "second"), 0) << again;
    EXPECT_EQ(again, output) << "the same script on a fresh save plays the same game";
}

TEST_F(LevelPlayTest, AScriptDiesInStageOneAsALaterLevelAndNothingIsStored) {
    // At two clears Stage-1 is no tutorial: the first ball that reaches the body is fatal.
    std::string output;
    for (const char* set : {"ClearCountKey 2", "CurrentLevelKey Stage-1"})
        ASSERT_EQ(Run(std::string("save set ") + set, output, "data"), 0) << output;
    // Taken after the setup and before the play, so the comparison at the end shows only what the
    // play changed.
    const std::string before = Stored("data");
    ASSERT_EQ(Play("Stage-1-death.txt", "--level Stage-1", output, "data"), 0) << output;
    std::vector<std::string> events = Events(output);
    // Events before the hit may vary with the script; from the hit to the end of the run the list
    // must match exactly.
    const auto hit = std::find(events.begin(), events.end(), "PlayerCollidedBall");
    ASSERT_NE(hit, events.end()) << output;
    EXPECT_EQ(std::vector<std::string>(hit, events.end()),
              (std::vector<std::string>{"PlayerCollidedBall", "PlayerDamaged", "PlayerDeath"}))
        << "nothing after the death, and no phase ends\n"
        << output;
    const std::string analytics = Analytics("data");
    EXPECT_NE(analytics.find(R"({"event":"mission_failed","params":{}})"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("mission_complete"), std::string::npos) << analytics;
    EXPECT_EQ(Stored("data"), before) << "a retry plays the same level";
}

}  // namespace
