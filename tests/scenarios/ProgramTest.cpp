// The game program as a player's machine and support staff run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program the way a person would from a command line and judges it by exit code,
// printed lines and the files it leaves. `Run` takes one argument string and always uses the
// test's folder for data. `RunUnder` takes a list, a data folder and conditions for the child
// process, and also gives its peak memory. Runs within one test that name the same folder see each
// other's save.
class ProgramTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        _game = testsupport::ProgramInBuild("catchback");
        ASSERT_TRUE(fs::exists(_game)) << "the game program is built next to the tests: " << _game;
    }
    // The data folder is the test's folder itself, so a later `save show` reads what an earlier
    // run stored.
    int Run(const std::string& arguments, std::string& output) {
        return testsupport::RunProgram(_game, arguments + " --data-dir '" + _dir.string() + "'", output);
    }
    // The list is taken by value because the data folder is appended to it; a caller's table of
    // cases stays unchanged.
    testsupport::ProgramRun RunUnder(std::vector<std::string> arguments, const fs::path& dataDir,
                                     const testsupport::ChildConditions& conditions = {}) {
        arguments.insert(arguments.end(), {"--data-dir", dataDir.string()});
        return testsupport::RunProgramUnder(_game, arguments, conditions);
    }
    fs::path _game;
};

// Lines the program printed for the player (in every build) that contain `needle`.
int PlayerLines(const std::string& output, const std::string& needle) {
    // The prefix must stand at the very start of the line, so an event line or a library's message
    // that merely contains `needle` is not counted.
    std::istringstream lines(output);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("catchback: ", 0) == 0 && line.find(needle) != std::string::npos;
    return count;
}

TEST_F(ProgramTest, AFirstHeadlessLaunchAnnouncesTheLevelAndReportsIt) {
    std::string output;
    ASSERT_EQ(Run("--headless --frames 120 --trace-events", output), 0) << output;
    // "event LevelLoaded frame=<n> time=<game seconds to the millisecond>"; headless frames are 1/60 s.
    const std::size_t at = output.find("event LevelLoaded frame=");
    // Fatal, because `at` is used as an offset into the output below.
    ASSERT_NE(at, std::string::npos) << output;
    int frame = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "event LevelLoaded frame=%d", &frame), 1);
    char line[96];
    // The expected text ends with a newline, so the comparison also fails when something follows
    // the time on that line. Frame 21, for example, must read time=0.350.
    std::snprintf(line, sizeof line, "event LevelLoaded frame=%d time=%.3f\n", frame, frame / 60.0);
    EXPECT_EQ(output.compare(at, std::strlen(line), line), 0) << output;

    std::ifstream file(_dir / "analytics.jsonl");
    std::stringstream lines;
    lines << file.rdbuf();
    const std::string text = lines.str();
    // Positions in the file stand for the order of sending, as the analytics file gets one line
    // after another.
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
    // The command stores the name as it is, without asking for a scene file; the next launch has
    // to deal with it.
    ASSERT_EQ(Run("save set CurrentLevelKey Stage-50", output), 0) << output;
    output.clear();
    ASSERT_EQ(Run("--headless --frames 120 --trace-events", output), 0) << output;
    EXPECT_NE(output.find("event LevelLoaded "), std::string::npos) << output;
    output.clear();
    ASSERT_EQ(Run("save show", output), 0) << output;
    // The replacement is stored as well, not just played: the name set above is gone from the
    // save.
    EXPECT_NE(output.find(R"("CurrentLevelKey": "Stage-1")"), std::string::npos) << output;
}

// Replaces `from` by `to` in a text file.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    // The whole text is in memory before the same path is opened for writing, which empties the
    // file. Only the first match is replaced.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    // A fatal check leaves only this function, which has to return void for it. The test that
    // called it goes on with an unedited file.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    s.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << s;
}

TEST_F(ProgramTest, AHeadlessRunWhoseMainSceneCannotLoadStopsWithTheReason) {
    const fs::path shipped = fs::path(CATCHBACK_SOURCE_DIR) / "assets";
    // `breakIt` gets the assets folder of a private copy and spoils one thing in it; `reason` is
    // the part of the message that tells this fault from the others.
    struct Case {
        const char* what;
        std::function<void(const fs::path& assets)> breakIt;
        const char* reason;
    };
    const Case cases[] = {
        {"a faulty file",
         [](const fs::path& a) {
             // The text stops inside the opened array, so the parser fails where the first object
             // should be, hence /objects/0 in the reason.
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
        // Each case starts from a whole copy, or the damage of the case before would still be
        // there. Removing a folder that does not exist yet, as in the first round, is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(shipped, folder / "assets", fs::copy_options::recursive);
        c.breakIt(folder / "assets");
        std::string output;
        // The program is run on the copy, so the shipped assets stay whole. It must end with 1
        // although 600 frames were asked for.
        EXPECT_EQ(testsupport::RunProgramIn(
                      folder, _game, "--headless --frames 600 --data-dir '" + _dir.string() + "'", output),
                  1)
            << output;
        // Two things are looked for: the general line that names the scene, and the cause that
        // belongs to this case.
        EXPECT_NE(output.find("catchback: the scene \"Main\" could not be loaded"), std::string::npos)
            << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
}

TEST_F(ProgramTest, SaveCommandsSetShowAndReset) {
    // The order matters, as all cases share one save: 7 is stored, shown, left alone by the two
    // refused commands, and back to 0 after the reset.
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
    // Set again because the last cases above reset the save. The text 0,3,5 must come back as a
    // JSON array with one number per line.
    ASSERT_EQ(Run("save set UnlockedHandSkinKey 0,3,5", output), 0);
    ASSERT_EQ(Run("save show", output), 0);
    // The list is decoded for reading; raw shows the stored text instead.
    EXPECT_NE(output.find("\"UnlockedHandSkinKey\": [\n    0,\n    3,\n    5\n  ]"), std::string::npos)
        << output;
}

TEST_F(ProgramTest, ProgressThatCannotBeSavedIsSaidOnceAndNeverReportedAsSaved) {
    // Three ways for a write to fail: the path is taken by a plain file, the folder refuses
    // writes, or a file cannot grow. In the last two an earlier save is there to be read; in the
    // first there is none.
    enum class Place { AFile, ReadOnlyFolder, FullDisk };
    struct Case {
        const char* name;
        Place place;
        const char* shows;  // what save show prints for the clear count afterwards
    };
    const Case cases[] = {
        {"the data folder is a file", Place::AFile, R"("ClearCountKey": 0)"},
        {"a read-only folder holding a save", Place::ReadOnlyFolder, R"("ClearCountKey": 42)"},
        {"a full disk", Place::FullDisk, R"("ClearCountKey": 42)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path place = _dir / c.name;
        testsupport::ChildConditions conditions;
        if (c.place == Place::AFile) {
            std::ofstream(place) << "not a folder";
        } else {
            // Stores 42 while writing still works, so this has to come before the permissions and
            // the size limit. The later attempts use 43 and a reset, so 42 at the end shows that
            // neither took effect.
            ASSERT_EQ(RunUnder({"save", "set", "ClearCountKey", "42"}, place).exitCode, 0);
        }
        if (c.place == Place::ReadOnlyFolder) {
            // Execute permission on the outer folder lets another user pass through to the inner
            // one without listing it. The inner folder can then be read and entered by everyone
            // but written by no one.
            fs::permissions(_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
            fs::permissions(place, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
            conditions.unprivileged = true;
            // Permission bits do not stop root, so the refusal is tried out first. If writes still
            // succeed, only this case is left out and the loop goes on to the next.
            if (!testsupport::WritesAreRefused(place)) {
                std::printf("[  SKIPPED ] %s: running as root and cannot run the game as another user\n",
                            c.name);
                continue;
            }
        }
        // Caps a file at 16384 bytes, so a write past that fails as it would with no space left,
        // while reading the stored save is unaffected.
        if (c.place == Place::FullDisk) conditions.fileSizeLimit = 16 * 1024;

        testsupport::ProgramRun set = RunUnder({"save", "set", "ClearCountKey", "43"}, place, conditions);
        // The command has to fail with 1, give the general warning exactly once and name the key
        // that was lost.
        EXPECT_EQ(set.exitCode, 1) << set.output;
        EXPECT_EQ(PlayerLines(set.output, "cannot be saved"), 1) << set.output;
        EXPECT_NE(set.output.find("ClearCountKey was not saved"), std::string::npos) << set.output;
        // A reset is a write too, so it must fail in the same way and not claim success.
        testsupport::ProgramRun reset = RunUnder({"save", "reset"}, place, conditions);
        EXPECT_EQ(reset.exitCode, 1) << reset.output;
        testsupport::ProgramRun show = RunUnder({"save", "show"}, place, conditions);
        // Reading is no failure: `show` ends with 0 and prints the old count, or 0 where no save
        // could exist.
        EXPECT_EQ(show.exitCode, 0) << show.output;
        EXPECT_NE(show.output.find(c.shows), std::string::npos) << show.output;
        // The game plays on with what it could read, and says once that nothing is kept.
        testsupport::ProgramRun game = RunUnder({"--headless", "--frames", "120"}, place, conditions);
        // Saving may fail without ending the game: the exit code stays 0 and the warning comes
        // once for the whole run, not once per value.
        EXPECT_EQ(game.exitCode, 0) << game.output;
        EXPECT_EQ(PlayerLines(game.output, "cannot be saved"), 1) << game.output;
        // Only the owner's rights are added and the others are kept. With the error code passed
        // in, a refusal is not thrown, so cleaning up cannot end the test.
        std::error_code ec;
        fs::permissions(place, fs::perms::owner_all, fs::perm_options::add, ec);  // so it can be removed
    }
}

TEST_F(ProgramTest, ADamagedSaveIsMovedAsideAndTheProgramSaysSo) {
    // Plain text under the save's name lacks the header an SQLite database begins with, so it
    // cannot be opened as one.
    std::ofstream(_dir / "prefs.db", std::ios::binary) << "this is not an SQLite file at all";
    testsupport::ProgramRun show = RunUnder({"save", "show"}, _dir);
    EXPECT_EQ(show.exitCode, 0) << show.output;
    // The player is told the full path of the file that was set aside, in one line.
    EXPECT_EQ(PlayerLines(show.output, (_dir / "prefs.db.damaged-1").string()), 1) << show.output;
    // With the damaged file out of the way the program starts from an empty save, so the count is
    // 0 and the command still succeeds.
    EXPECT_NE(show.output.find(R"("ClearCountKey": 0)"), std::string::npos) << show.output;
    EXPECT_TRUE(fs::exists(_dir / "prefs.db.damaged-1"));
}

TEST_F(ProgramTest, HelpListsTheWindowAndPictureFlags) {
    testsupport::ProgramRun help = RunUnder({"--help"}, _dir);
    EXPECT_EQ(help.exitCode, 0) << help.output;
    // Each flag is checked by a non-fatal test, so one run lists all that are missing from the
    // help text.
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--trace-events", "--offscreen",
                             "--windowed", "--fullscreen", "--screenshot", "--at-frame", "--stats"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag << " in\n" << help.output;
}

TEST_F(ProgramTest, StatsPrintWhatAFrameCostAtExit) {
    struct Case {
        std::vector<std::string> arguments;
        bool draws;  // headless runs draw nothing
    };
    // The same 90 frames with and without drawing, so the draw figures can be told apart by the
    // median alone.
    const Case cases[] = {
        {{"--headless", "--frames", "90", "--stats"}, false},
        {{"--offscreen", "--frames", "90", "--stats"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        testsupport::ProgramRun run = RunUnder(c.arguments, _dir);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Marks where the summary begins. The searches below start from here, so words printed
        // earlier in the run are not taken for figures.
        const std::size_t at = run.output.find("frame figures\nframes       90\n");
        ASSERT_NE(at, std::string::npos) << run.output;
        // A space in a sscanf format matches a run of blanks of whatever length, so the column
        // widths do not matter here. The result 3 means that all three figures were read.
        long long drawMin = -1, drawMedian = -1, drawMax = -1;
        ASSERT_EQ(std::sscanf(run.output.c_str() + run.output.find("draw calls", at),
                              "draw calls min %lld median %lld max %lld", &drawMin, &drawMedian, &drawMax),
                  3)
            << run.output;
        EXPECT_LE(drawMin, drawMedian);
        EXPECT_LE(drawMedian, drawMax);
        // A median above zero means that at least half of the frames drew something; in a headless
        // run it must not be above zero.
        EXPECT_EQ(drawMedian > 0, c.draws) << run.output;
        double simMin = -1, simMedian = -1, simMax = -1;
        ASSERT_EQ(std::sscanf(run.output.c_str() + run.output.find("simulation", at),
                              "simulation min %lf ms median %lf ms max %lf ms", &simMin, &simMedian, &simMax),
                  3)
            << run.output;
        // Only the largest time has to be above zero; the smallest and the median may print as
        // zero for very quick frames.
        EXPECT_GT(simMax, 0.0);
        // For these two rows only the labels are looked for, with the spacing they are printed in.
        for (const char* figure : {"triangles    min ", "render       min "})
            EXPECT_NE(run.output.find(figure, at), std::string::npos) << run.output;
    }
}

TEST_F(ProgramTest, ARunOfSomeFramesInWhichNoLevelLoadedFails) {
    // In fixed steps 5 frames are 0.083 s, short of the 0.3 s fade, while 120 frames are 2 s and
    // leave ample time for a level to load.
    struct Case {
        std::vector<std::string> arguments;
        bool levelLoads;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "5"}, false},  // the launch fade alone takes 0.3 s
        {{"--headless", "--frames", "120"}, true},
        // Real-time frames would cover the fade in five when each takes long (a sanitizer build
        // drawing shadows on a CPU rasteriser): the window steps fixed sixtieths here.
        {{"--offscreen", "--fixed-step", "--frames", "5"}, false},
    };
    for (const Case& c : cases) {
        // Reads the frame count from the end of the list, so the number must stay the last
        // argument in each case above.
        const std::string& frames = c.arguments.back();
        SCOPED_TRACE(c.arguments[0] + " " + frames);
        testsupport::ProgramRun run = RunUnder(c.arguments, _dir);
        // A run that never got to a level is a failure even though nothing crashed, so a script
        // that starts the game can rely on the exit code.
        EXPECT_EQ(run.exitCode, c.levelLoads ? 0 : 1) << run.output;
        // The line repeats the number of frames asked for, and must be absent when a level did
        // load.
        EXPECT_EQ(PlayerLines(run.output, "no level loaded in " + frames + " frames"), c.levelLoads ? 0 : 1)
            << run.output;
    }
}

TEST_F(ProgramTest, AMachineWithoutSoundPlaysSilentlyWithOneLine) {
    // Without these two variables the child finds no X11 or Wayland display, so the run does not
    // depend on the desktop of the machine that tests it.
    testsupport::ChildConditions noDisplay;
    noDisplay.unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY"};
    testsupport::ProgramRun run = RunUnder({"--frames", "60"}, _dir, noDisplay);
    // The ALSA library writes messages of its own when it finds no device; none of that text may
    // reach the player.
    EXPECT_EQ(run.output.find("ALSA"), std::string::npos) << run.output;
    std::istringstream lines(run.output);
    int soundLines = 0;
    // Counts lines, not words: a line with both "sound" and "audio" adds 1.
    for (std::string line; std::getline(lines, line);)
        soundLines += line.find("sound") != std::string::npos || line.find("audio") != std::string::npos;
    // Zero is accepted as well, since a machine that has sound need not print such a line.
    EXPECT_LE(soundLines, 1) << run.output;
}

// The software GL driver queues work until a frame is finished; a long off-screen run must not
// pile it up.
TEST_F(ProgramTest, OffscreenPicturesAtLateFramesTakeNoMoreMemoryThanEarlyOnes) {
    // The address sanitizer holds freed memory back for a while (256 MB by default); keep that
    // small so that it does not count as growth.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The variable is extended, not replaced: options already set stay in front and the new one
    // follows a colon. When it is unset the null pointer is turned into an empty string first, as
    // std::string must not be built from null.
    testsupport::ChildConditions conditions;
    conditions.setVariables = {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=16"}};
    long peak[2] = {};
    // The later picture comes after twenty times as many frames, so memory kept per frame would
    // show, while start-up costs are in both figures.
    const int frames[2] = {60, 1200};
    for (int i = 0; i < 2; ++i) {
        const std::string png = (_dir / ("frame-" + std::to_string(frames[i]) + ".png")).string();
        testsupport::ProgramRun run = RunUnder(
            {"--offscreen", "--screenshot", png, "--at-frame", std::to_string(frames[i])}, _dir, conditions);
        // Fatal, as is the check below: a peak from a run that failed or drew no picture is no use
        // for comparison.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(fs::exists(png));
        peak[i] = run.peakKilobytes;
    }
    // Allows a fifth more. The multiplication comes first because these are whole numbers: 200000
    // KB gives 2400000 / 10 = 240000 KB, whereas 12 / 10 on its own would be 1.
    EXPECT_LE(peak[1], peak[0] * 12 / 10)
        << "peak memory at frame 60: " << peak[0] << " KB, at frame 1200: " << peak[1] << " KB";
}

TEST_F(ProgramTest, AMissingFontFileStopsStartUpWithOneMessageNamingIt) {
    // A copy of the assets is spoiled, so the shipped ones stay whole. The data folder is the
    // test's folder, beside this copy and not inside it.
    const fs::path folder = _dir / "game";
    fs::create_directories(folder);
    fs::copy(std::string(CATCHBACK_SOURCE_DIR) + "/assets", folder / "assets", fs::copy_options::recursive);
    // Replaces one font resource by a valid description that points to a file which does not
    // exist, so the fault lies in the font file and not in the JSON.
    std::ofstream(folder / "assets/resources/Fonts/Icons.json")
        << R"({"type": "Font", "_file": "/usr/share/fonts/truetype/no-such-package/Missing.ttf"})";
    std::string output;
    EXPECT_EQ(testsupport::RunProgramIn(folder, _game,
                                        "--headless --frames 30 --data-dir '" + _dir.string() + "'", output),
              1);
    // Exactly one line for the player may name the file, even if several things ask for that font.
    EXPECT_EQ(PlayerLines(output, "Missing.ttf"), 1) << output;
    EXPECT_EQ(output.find("event LevelLoaded"), std::string::npos) << "nothing started";
}

}  // namespace
