// The game program driven by a scripted finger: bad scripts, going straight to a level, and a
// recorded play replayed to the same trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the game as a child process on scripts written into the test's temporary folder. `Write`
// makes a script, `Run` or `RunErrors` plays it, and `Trace` reduces the output to the lines that
// two runs can be compared by. Calls that name the same `data` folder share a save, so a test that
// needs a fresh one passes another name.
class PlayInputTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        _game = testsupport::ProgramInBuild("catchback");
        // A fatal failure in SetUp keeps the test body from running, so a missing program gives
        // this message and not a failed launch in each check.
        ASSERT_TRUE(fs::exists(_game)) << "the game program is built next to the tests: " << _game;
    }
    // A file in the test's folder with that text; its path.
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the path is handed out. Binary mode keeps the line ends as given.
        std::ofstream(_dir / name, std::ios::binary) << text;
        return (_dir / name).string();
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name) {
        std::stringstream text;
        text << std::ifstream(_dir / name, std::ios::binary).rdbuf();
        return text.str();
    }
    // Runs the game on its own data folder `data` under the test's folder.
    int Run(const std::string& arguments, std::string& output, const std::string& data = "data") {
        return testsupport::RunProgram(_game, arguments + " --data-dir '" + (_dir / data).string() + "'",
                                       output);
    }
    // Like `Run`, but hands back what the program reports as errors, which the bad-script test
    // compares as a whole.
    int RunErrors(const std::string& arguments, std::string& errors, const std::string& data = "data") {
        return testsupport::RunProgramErrors(
            _game, arguments + " --data-dir '" + (_dir / data).string() + "'", errors);
    }
    // The trace lines ("event ..." and "input ...") of a run's output.
    static std::vector<std::string> Trace(const std::string& output) {
        // Order is kept and both kinds stay in one list, so a comparison also covers which input
        // came before which event.
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("event ", 0) == 0 || line.rfind("input ", 0) == 0) lines.push_back(line);
        return lines;
    }
    fs::path _game;
};

TEST_F(PlayInputTest, ABadScriptStopsTheProgramWithTheFileAndLineBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;  // after "<path>:"
    } cases[] = {
        {"# a drag\n1 down 0.5 0.5\n\n4 swipe 0.6 0.5\n",
         "4: unknown step 'swipe' (down, move, up or cancel)"},
        {"10 down 0.5 0.5\n5 up 0.5 0.5\n", "2: frame 5 comes after frame 10; frames must not go backwards"},
        {"1 down 0.5 1.2\n", "1: y must be a fraction of the screen height from 0 to 1, got '1.2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string path = Write("bad.txt", c.script);
        std::string errors;
        EXPECT_EQ(RunErrors("--headless --frames 30 --input-script '" + path + "'", errors), 2);
        EXPECT_EQ(errors, path + ":" + c.error + "\n");
        // This must hold after each case, as the cases share the one data folder name.
        EXPECT_FALSE(fs::exists(_dir / "data")) << "nothing was stored: the game never started";
    }
    std::string errors;
    // With no file there is no line to point at, so the message has the path alone.
    EXPECT_EQ(RunErrors("--headless --input-script '" + (_dir / "none.txt").string() + "'", errors), 2);
    EXPECT_EQ(errors, (_dir / "none.txt").string() + ": cannot be read\n");
}

TEST_F(PlayInputTest, ALevelGoesStraightToThatStageAndTheTraceCarriesFrameAndTime) {
    std::string output;
    ASSERT_EQ(Run("--level Stage-3 --headless --frames 60 --trace-events", output), 0) << output;
    std::string loaded;
    // Keeps the last such line. If none was printed `loaded` stays empty, and the sscanf below
    // does not return 1.
    for (const std::string& line : Trace(output))
        if (line.rfind("event LevelLoaded ", 0) == 0) loaded = line;
    int frame = 0;
    ASSERT_EQ(std::sscanf(loaded.c_str(), "event LevelLoaded frame=%d", &frame), 1) << output;
    EXPECT_GT(frame, 1) << "the level loads after the launch fade";
    char expected[96];
    // The line is rebuilt from its own frame number and compared whole: frame 20 must carry
    // time=0.333, since 20 / 60 is 0.3333.
    std::snprintf(expected, sizeof expected, "event LevelLoaded frame=%d time=%.3f", frame, frame / 60.0);
    EXPECT_EQ(loaded, expected) << "headless frames are 1/60 s of game time, written to the millisecond";

    output.clear();
    ASSERT_EQ(Run("save show", output), 0);
    EXPECT_NE(output.find(R"("CurrentLevelKey": "Stage-3")"), std::string::npos) << output;

    // Names that must be refused: a scene that is not a level, a number outside the list, a path
    // to a level's file and a made-up test stage. They run on the folder "other", because "data"
    // already holds Stage-3 and could not show that nothing was stored.
    for (const char* name : {"Main", "Stage-999", "../scenes/Stage-3", "Stage-Test-NoSuchStage"}) {
        SCOPED_TRACE(name);
        std::string errors;
        EXPECT_EQ(RunErrors(std::string("--headless --frames 5 --level '") + name + "'", errors, "other"), 2);
        EXPECT_NE(errors.find(std::string("catchback: --level: \"") + name + "\""), std::string::npos)
            << errors;
    }
    output.clear();
    ASSERT_EQ(Run("save show", output, "other"), 0);
    EXPECT_NE(output.find(R"("CurrentLevelKey": "")"), std::string::npos)
        << "a refused level is never stored";
}

TEST_F(PlayInputTest, ARecordedPlayReplaysToTheSameTrace) {
    // The last two steps share frame 50 on purpose: a press and its release within one frame is
    // the case the end of this test looks at.
    const std::string script = Write("play.txt",
                                     "# press, drag, hold still, lift; then a quick tap\n"
                                     "25 down 0.5 0.3\n"
                                     "26 move 0.52 0.31\n"
                                     "30 move 0.6 0.5\n"
                                     "40 up 0.6 0.5\n"
                                     "50 down 0.2 0.8\n"
                                     "50 up 0.2 0.8\n");
    // The play: a window (off screen here) at fixed frames, fed by the script, recorded.
    std::string played;
    // `--fixed-step` gives this drawn run the same 1/60 s frames as the headless replay. Seed and
    // frame count must agree between the two as well, or the traces would differ for reasons that
    // have nothing to do with the recording.
    ASSERT_EQ(Run("--offscreen --fixed-step --frames 90 --seed 11 --trace-events --input-script '" + script +
                      "' --record-input '" + (_dir / "recorded.txt").string() + "'",
                  played, "first"),
              0)
        << played;
    // The replay: headless, from a fresh save like the play had.
    std::string replayed;
    // The recording, not the first script, is the input here.
    ASSERT_EQ(Run("--headless --frames 90 --seed 11 --trace-events --input-script '" +
                      (_dir / "recorded.txt").string() + "'",
                  replayed, "second"),
              0)
        << replayed;
    // Two empty traces would be equal, so the comparison below means something only when there is
    // a trace.
    EXPECT_FALSE(Trace(played).empty()) << played;
    EXPECT_EQ(Trace(replayed), Trace(played));

    // Both files are parsed before they are compared, so the comment line and the way numbers are
    // written play no part.
    engine::InputScript original, recorded;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse(Read("play.txt"), "play.txt", original, error)) << error;
    ASSERT_TRUE(engine::InputScript::Parse(Read("recorded.txt"), "recorded.txt", recorded, error)) << error;
    // The tap's up waited a frame for its down's frame to pass, and the recording says so.
    std::vector<engine::InputStep> expected = original.Steps();
    // Only the last step moves, from frame 50 to 51; the tap's down stays at 50.
    expected.back().frame = 51;
    EXPECT_EQ(recorded.Steps(), expected) << Read("recorded.txt");
}

// Script heights are fractions measured from the bottom: 0.931 x 960 is about 894 px up, which is
// 66 px from the top, and 0.102 x 540 is 55 px from the left.
TEST_F(PlayInputTest, TheReloadButtonReloadsThroughTheFadeAndATapInThePlayAreaClicksNothing) {
    // At 540 x 960 the reload button sits in the top left corner, 55 px in and 66 px down.
    const std::string script = Write("reload.txt",
                                     "40 down 0.102 0.931\n"
                                     "43 up 0.102 0.931\n"
                                     "120 down 0.5 0.4\n"
                                     "123 up 0.5 0.4\n");
    std::string output;
    ASSERT_EQ(Run("--headless --frames 180 --trace-events --input-script '" + script + "'", output), 0)
        << output;
    std::vector<double> loaded, ended;
    for (const std::string& line : Trace(output)) {
        double time = 0;
        // `%*d` reads the frame number without storing or counting it, so a match returns 1 for
        // the time alone.
        if (std::sscanf(line.c_str(), "event LevelLoaded frame=%*d time=%lf", &time) == 1)
            loaded.push_back(time);
        if (std::sscanf(line.c_str(), "input EndTouch frame=%*d time=%lf", &time) == 1) ended.push_back(time);
    }
    // The counts are fatal checks because the lines below index both lists. The two loads are the
    // one at launch and the one the button caused.
    ASSERT_EQ(loaded.size(), 2u) << "the reload, and nothing more from the tap in the play area:\n" << output;
    ASSERT_EQ(ended.size(), 2u) << output;
    // The first release is at frame 43, and 0.2 s is 12 frames, so the reload comes at frame 55 or
    // later. The small tolerance absorbs the rounding in a difference of two decimal times.
    EXPECT_GE(loaded[1] - ended[0], 0.2 - 1e-6) << "the main scene comes back after the 0.2 s fade";
    EXPECT_LT(loaded[1] - ended[0], 0.3) << output;
    // The tap on the button was a press on the window, so only the second tap starts the level.
    EXPECT_NE(output.find("input BeginTouch frame=120 time=2.000\nevent LevelStart frame=120"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("event LevelStart frame=40"), std::string::npos) << output;
}

}  // namespace
