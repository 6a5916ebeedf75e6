// The ad-capture variant as the real program: the development build told to run as the variant
// (--ad-capture, the shipped content with assets-admode/ over it) plays each scripted shot to its
// end, and records a shot frame for frame the same way every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

class AdCaptureShotsTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        _game = testsupport::ProgramInBuild("catchback");
        ASSERT_TRUE(fs::exists(_game)) << _game;
        // A tap starts a shot; the two-reflects shot is then played on: a sweep over both enemies
        // once the hand's ball has sent theirs back, and a release.
        std::ofstream(_dir / "tap.txt") << "30 down 0.5 0.5\n31 up 0.5 0.5\n";
        std::ofstream(_dir / "reflects.txt") << "30 down 0.5 0.5\n31 up 0.5 0.5\n"
                                                "260 down 0.44 0.33\n270 move 0.5 0.33\n280 move 0.56 0.33\n"
                                                "300 up 0.56 0.33\n";
    }
    // Runs the game in the source tree (its assets/ and assets-admode/) on a fresh save.
    testsupport::ProgramRun Run(std::vector<std::string> arguments, const std::string& save = "data") {
        arguments.insert(arguments.end(), {"--data-dir", (_dir / save).string()});
        return testsupport::RunProgramUnder(_game, arguments);
    }
    // The event, input and haptic lines, without their frame and time.
    static std::vector<std::string> Names(const std::string& output) {
        std::vector<std::string> names;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("event ", 0) == 0 || line.rfind("input ", 0) == 0 || line.rfind("haptic ", 0) == 0)
                names.push_back(line.substr(0, line.find(" frame=")));
        return names;
    }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path _game;
};

TEST_F(AdCaptureShotsTest, EachScriptedShotPlaysToItsEnd) {
    const std::vector<std::string> start = {"event LevelLoaded", "event PlayerSpawned", "input BeginTouch",
                                            "event LevelStart",  "event PhaseStarted",  "input EndTouch"};
    const std::vector<std::string> felled = {"haptic MediumImpact", "event EnemyKilled"};
    const std::vector<std::string> won = {"event PhaseEnded", "event PlayerReachGoal", "event GameClear"};
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Shot {
        const char* scene;
        const char* script;
        int frames;
        std::vector<std::string> expected;
    } shots[] = {
        // Turn to the rack, take its ball, turn back, throw: the standing enemy falls.
        {"AdShot-PickAndThrow", "tap.txt", 480, join({start, felled, won})},
        // One lob at the far target.
        {"AdShot-LongThrow", "tap.txt", 240, join({start, felled, won})},
        // The held ball sends both enemies' balls back (the first makes it heavy); a sweep locks both
        // and the heavy ball fells them in turn.
        {"AdShot-TwoReflects", "reflects.txt", 420,
         join({start,
               {"event EnemyThrowing", "event BallReflected", "haptic MediumImpact", "haptic HeavyImpact",
                "event EnemyThrowing", "event BallReflected", "haptic MediumImpact", "input BeginTouch",
                "haptic LightImpact", "haptic LightImpact", "input EndTouch", "event BallWillThrow",
                "event BallDidThrow"},
               felled,
               felled,
               won})},
        // No level flow, only the showcase: it still counts as play reached.
        {"AdShot-ShowCase", nullptr, 120, {"event LevelLoaded"}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.scene);
        std::vector<std::string> args = {"--ad-capture", "--headless", "--scene",
                                         shot.scene,     "--frames",   std::to_string(shot.frames),
                                         "--seed",       "1",          "--trace-events"};
        if (shot.script) args.insert(args.end(), {"--input-script", (_dir / shot.script).string()});
        testsupport::ProgramRun run = Run(args, shot.scene);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Names(run.output), shot.expected) << run.output;
    }
}

TEST_F(AdCaptureShotsTest, TheCheckerTakesTheAdCaptureContentAsThatBuildReadsIt) {
    const fs::path checker = testsupport::ProgramInBuild("catchback-assets");
    const fs::path source = CATCHBACK_SOURCE_DIR;
    auto check = [&](const fs::path& overlay) {
        testsupport::ProgramRun run = testsupport::RunProgramUnder(
            checker, {"check", (source / "assets").string(), "--overlay", overlay.string()});
        return run;
    };
    testsupport::ProgramRun clean = check(source / "assets-admode");
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    // Without its flags the variant would film the game's own cameras.
    const fs::path copy = _dir / "assets-admode";
    fs::copy(source / "assets-admode", copy, fs::copy_options::recursive);
    fs::remove(copy / "templates/BuildSettings.template.json");
    testsupport::ProgramRun off = check(copy);
    EXPECT_EQ(off.exitCode, 1) << off.output;
    EXPECT_NE(off.output.find((source / "assets").string() +
                              "/templates/BuildSettings.template.json: /components/0/_facebookAdMode: the "
                              "ad-capture flag is off in the ad-capture content"),
              std::string::npos)
        << off.output;
}

TEST_F(AdCaptureShotsTest, TheCaptureSetUpsAreOnlyInTheAdCaptureVariant) {
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"--headless", "--scene", "AdShot-PickAndThrow"},
         "catchback: --scene: \"AdShot-PickAndThrow\" is not in the scene list"},
        {{"--ad-capture", "--headless", "--scene", "Stage-80"},
         "catchback: --scene: the scene \"Stage-80\" has no scene file"},
        {{"--ad-capture", "--headless", "--scene", "../scenes/Main"}, "is not in the scene list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        testsupport::ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

TEST_F(AdCaptureShotsTest, ARecordedShotHasEveryFrameAndIsTheSameOnEveryRun) {
    const int frames = 450;  // past the throw
    auto record = [&](const std::string& name) {
        const fs::path folder = _dir / name / "frames";  // made, with its parent
        testsupport::ProgramRun run =
            Run({"--ad-capture", "--offscreen", "--windowed", "108x192", "--scene", "AdShot-PickAndThrow",
                 "--input-script", (_dir / "tap.txt").string(), "--record-frames", folder.string(),
                 "--frames", std::to_string(frames)},
                name);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return folder;
    };
    const fs::path a = record("a"), b = record("b");
    int count = 0;
    for (const auto& entry : fs::directory_iterator(a))
        count += entry.path().extension() == ".png";
    EXPECT_EQ(count, frames);
    for (const char* frame : {"frame-000001.png", "frame-000450.png"}) {
        SCOPED_TRACE(frame);
        const std::string first = Bytes(a / frame);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == Bytes(b / frame)) << "the same frame on both runs";
    }
    EXPECT_FALSE(Bytes(a / "frame-000001.png") == Bytes(a / "frame-000450.png")) << "the shot moved on";
}

TEST_F(AdCaptureShotsTest, ARecordingThatCannotBeWrittenIsRefusedBeforeItStarts) {
    std::ofstream(_dir / "a-file") << "not a folder";
    // Others may pass through the test's folder, so only the read-only folder stops them.
    fs::permissions(_dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::create_directories(_dir / "read-only");
    fs::permissions(_dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
        bool unprivileged = false;
    } cases[] = {
        {{"--offscreen", "--record-frames", (_dir / "a-file/frames").string()}, "cannot be made"},
        {{"--offscreen", "--record-frames", (_dir / "read-only").string()}, "cannot be written to", true},
        {{"--headless", "--record-frames", (_dir / "frames").string()},
         "use --offscreen instead of --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args = c.arguments;
        args.insert(args.end(), {"--frames", "5", "--data-dir", (_dir / "data").string()});
        testsupport::ChildConditions conditions;
        conditions.unprivileged = c.unprivileged;
        testsupport::ProgramRun run = testsupport::RunProgramUnder(_game, args, conditions);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("catchback: --record-frames"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(_dir / "frames"));
}

}  // namespace
