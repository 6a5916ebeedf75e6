// The game's program: argument parsing and start-up only.
//
//   catchback [--headless [--frames N]] [--offscreen] [--windowed WxH] [--fullscreen] [--fixed-step]
//             [--screenshot FILE --at-frame N] [--data-dir DIR] [--trace-events]
//             [--input-script FILE] [--record-input FILE] [--seed N] [--level NAME]
//   catchback save show [--raw] | save set KEY VALUE [--raw] | save reset      (with --data-dir)
//
// A run of N frames (--headless, or --frames in the window) fails when no level loaded in it.
// Messages for the player go to stderr as "catchback: ..." in every build.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundEffects.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Font.h"
#include "game/core/GameEventType.h"
#include "game/core/InGameEvents.h"
#include "game/core/RuntimeInitializer.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/SaveCommands.h"
#include "game/level/GameManager.h"

namespace {

// What the player must know is said on stderr in every build (the log reaches stderr only in
// development builds): stored progress that is not kept, a damaged save moved aside, a run in
// which no level loaded.
void TellPlayer(const std::string& text) {
    std::fprintf(stderr, "catchback: %s\n", text.c_str());
}

int Print(const game::SaveCommands::Result& r) {
    if (!r.output.empty()) std::fputs(r.output.c_str(), stdout);
    if (!r.error.empty()) std::fputs(r.error.c_str(), stderr);
    return r.exitCode;
}

// One trace line: the event with the frame and the game time it happened at.
void Trace(const char* channel, std::string_view name) {
    const engine::Engine& e = engine::Engine::Current();
    std::printf("%s %.*s frame=%llu time=%.3f\n", channel, static_cast<int>(name.size()), name.data(),
                static_cast<unsigned long long>(e.FrameCount()), e.GameTime());
    std::fflush(stdout);
}

// Straight to a level, scripted or recorded input, fixed random numbers (tests, testers, replays).
struct PlayOptions {
    std::string inputScript, recordInput, level;
    std::uint64_t seed = 0;
    CLI::Option* seeded = nullptr;
};

void AddPlayOptions(CLI::App& app, PlayOptions& o) {
    app.add_option("--input-script", o.inputScript,
                   "play a finger script: lines '<frame> down|move|up|cancel <x> <y>'");
    app.add_option("--record-input", o.recordInput, "write the player's finger (or mouse) as such a script");
    o.seeded = app.add_option("--seed", o.seed, "seed the engine's random numbers");
    app.add_option("--level", o.level, "play this level scene, stored as the current level");
}

// Before the first scene loads; false (with a message) when the run must not start.
bool PreparePlay(engine::Engine& engine, const PlayOptions& o, engine::InputScript script) {
    if (o.seeded->count()) engine.Rng().Seed(o.seed);
    if (!o.level.empty()) {
        if (!game::GameManager::IsLevelScene(o.level)) {
            TellPlayer("--level: \"" + o.level + "\" is not a level scene of the scene list");
            return false;
        }
        if (!engine.GetSystem<engine::AssetDatabase>().HasSceneFile(o.level)) {
            std::fprintf(stderr, "catchback: --level: the level scene \"%s\" has no scene file\n",
                         o.level.c_str());
            return false;
        }
    }
    engine::InputSystem& input = engine.GetSystem<engine::InputSystem>();
    if (!o.inputScript.empty()) input.PlayScript(std::move(script));
    if (!o.recordInput.empty()) {
        std::string error;
        auto writer = engine::InputScriptWriter::Open(o.recordInput, error);
        if (!writer) {
            std::fprintf(stderr, "catchback: --record-input: %s\n", error.c_str());
            return false;
        }
        input.RecordTo(std::move(writer));
    }
    if (!o.level.empty()) game::Data::SetCurrentLevel(o.level);
    return true;
}

// A recording cut short fails the run; a missing settings asset stops the game at start-up with
// one message naming it.
int ExitCode(engine::Engine& engine, int loopCode) {
    if (const engine::InputScriptWriter* recorder = engine.GetSystem<engine::InputSystem>().Recorder();
        recorder && !recorder->Good()) {
        std::fprintf(stderr, "catchback: --record-input: the recording could not be written completely\n");
        return 1;
    }
    if (engine.QuitRequested()) {
        if (auto* settings = game::GameSetting::Instance(); settings && !settings->MissingAssets().empty()) {
            // Development builds have already logged it to stderr; release builds log nowhere.
            if (!engine::Application::IsDevelopmentBuild())
                for (auto& name : settings->MissingAssets())
                    TellPlayer("the settings asset \"" + name + "\" is missing; the game cannot start");
            return 1;
        }
    }
    return loopCode;
}

// A run of a given number of frames is a check that the game reaches play.
int LevelCheck(int code, bool levelLoaded, int frames) {
    if (code != 0 || levelLoaded) return code;
    TellPlayer("no level loaded in " + std::to_string(frames) + " frames");
    return 1;
}

// What a run keeps: on the heap, because in the browser the frames run after main has returned.
struct Session {
    bool levelLoaded = false;  // outlives the engine, whose teardown may still trigger events
    engine::Engine engine;
};

int Run(int argc, char** argv) {
    // The platform flags first; CLI11 sees the rest.
    engine::PlatformOptions platform;
    std::vector<std::string> rest;
    std::string platformError;
    if (!engine::ParsePlatformArgs(argc, argv, platform, rest, platformError)) {
        std::fprintf(stderr, "catchback: %s\n", platformError.c_str());
        return 2;
    }

    CLI::App app{"Catchback: a one-finger catch-and-throw game"};
    bool headless = false, traceEvents = false;
    int frames = 600;
    std::string dataDir;
    app.add_flag("--headless", headless, "run without a window, stepping 1/60 s frames");
    app.add_option("--frames", frames, "frames to run headless (or in the window loop)");
    app.add_option("--data-dir", dataDir, "folder for stored progress and analytics");
    app.add_flag("--trace-events", traceEvents,
                 "print one line per game or input event, with frame and time");
    PlayOptions play;
    AddPlayOptions(app, play);
    // The window flags were taken off the command line above; they are listed for --help only.
    const char* WINDOW = "Window and pictures";
    bool listedFlag = false;
    std::string listedValue;
    app.add_flag("--offscreen", listedFlag, "render off screen (also when there is no display)")
        ->group(WINDOW);
    app.add_option("--windowed", listedValue, "window size in pixels (default 540x960)")
        ->type_name("WxH")
        ->group(WINDOW);
    app.add_flag("--fullscreen", listedFlag, "start in full screen")->group(WINDOW);
    app.add_flag("--fixed-step", listedFlag, "step fixed 1/60 s frames whatever the real time")
        ->group(WINDOW);
    app.add_option("--screenshot", listedValue,
                   "write a frame as PNG and quit (frames are then fixed 1/60 s)")
        ->type_name("FILE")
        ->group(WINDOW);
    app.add_option("--at-frame", listedValue, "the frame --screenshot writes (default 1)")
        ->type_name("N")
        ->group(WINDOW);

    bool raw = false;
    std::string key, value;
    CLI::App* save = app.add_subcommand("save", "inspect or repair the stored progress");
    save->require_subcommand(1);
    CLI::App* show = save->add_subcommand("show", "print the stored progress as JSON");
    show->add_flag("--raw", raw, "print the two skin lists as stored text");
    CLI::App* set = save->add_subcommand("set", "store one value");
    set->add_option("KEY", key)->required();
    set->add_option("VALUE", value)->required();
    set->add_flag("--raw", raw, "store a list text as given");
    CLI::App* reset = save->add_subcommand("reset", "erase everything stored");
    for (CLI::App* sub : {save, show, set, reset})
        sub->add_option("--data-dir", dataDir, "folder for stored progress");

    std::vector<const char*> args;
    for (auto& a : rest)
        args.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
    engine::PlayerPrefs::SetNoticeHandler(TellPlayer);
#if defined(__EMSCRIPTEN__)
    // The data folder is in memory until copied to the browser's storage: every committed write
    // is copied at once, so closing the tab right after it loses nothing.
    engine::PlayerPrefs::SetCommitHandler(engine::SyncPersistentData);
#endif

    if (save->parsed()) {
        if (show->parsed()) return Print(game::SaveCommands::Show(raw));
        if (set->parsed()) return Print(game::SaveCommands::Set(key, value, raw));
        if (reset->parsed()) return Print(game::SaveCommands::Reset());
        return 2;
    }

    engine::InputScript script;
    std::string scriptError;
    if (!play.inputScript.empty() && !engine::InputScript::Load(play.inputScript, script, scriptError)) {
        std::fprintf(stderr, "%s\n", scriptError.c_str());  // before anything runs
        return 2;
    }
    auto session = std::make_unique<Session>();
    engine::Engine& engine = session->engine;
    if (!PreparePlay(engine, play, std::move(script))) return 2;
    // Every label needs its face: a missing font stops the game before anything is shown.
    if (std::string fonts = engine::Font::CheckInstalled(engine.GetSystem<engine::AssetDatabase>());
        !fonts.empty()) {
        TellPlayer(fonts);
        return 1;
    }
    game::RuntimeInitializer::InitBeforeSceneLoad();
    game::InGameEvents::SetGameEventTracer(
        [loaded = &session->levelLoaded, traceEvents](game::GameEventType e) {
            if (e == game::GameEventType::LevelLoaded) *loaded = true;
            if (traceEvents) Trace("event", game::GameEventTypeName(e));
        });
    if (traceEvents) {
        game::InGameEvents::SetInputEventTracer(
            [](game::InputEventType e) { Trace("input", game::InputEventTypeName(e)); });
        engine::Haptics::SetTracer([](const engine::Haptics::Pulse& p) {
            const std::string_view kind = engine::HapticKindName(p.kind);
            std::printf("haptic %.*s frame=%llu time=%.3f\n", static_cast<int>(kind.size()), kind.data(),
                        static_cast<unsigned long long>(p.frame), p.time);
            std::fflush(stdout);
        });
    }
    // A headless run has no one to look at a stuck screen: a scene that cannot load ends it.
    std::string sceneFailure;
    if (headless)
        engine::SceneManager::SetSingleLoadFailureHandler(
            [&](const std::string& scene, const std::string& why) {
                if (sceneFailure.empty())
                    sceneFailure = "the scene \"" + scene + "\" could not be loaded: " + why;
                engine.RequestQuit();
            });
    if (!engine::SceneManager::LoadScene("Launch")) {
        TellPlayer("the first scene \"Launch\" could not be loaded");
        return 1;
    }

    if (headless) {
        engine.RunFrames(frames);
        if (!sceneFailure.empty()) {
            TellPlayer(sceneFailure);
            return 1;
        }
        return LevelCheck(ExitCode(engine, 0), session->levelLoaded, frames);
    }
    const bool countedFrames = app.count("--frames") > 0;
    if (countedFrames) platform.maxFrames = frames;
    // Pictures for tests and people are taken silently; a real window plays sound.
    if (!platform.offscreen && platform.screenshotPath.empty()) engine::SoundEffects::OpenDevice();
    // The window loop hands a rumble-capable game controller to the haptics while it plays.
    platform.hapticDevice = engine::Haptics::SetDevice;
#if defined(__EMSCRIPTEN__)
    Session* kept = session.release();  // the page ends with it
    engine::RunBrowserLoop(engine, platform, [kept, countedFrames, frames](int loopCode) {
        int code = ExitCode(kept->engine, loopCode);
        return countedFrames ? LevelCheck(code, kept->levelLoaded, frames) : code;
    });
#else
    int code = ExitCode(engine, engine::RunPlatformLoop(engine, platform));
    return countedFrames ? LevelCheck(code, session->levelLoaded, frames) : code;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    int code = Run(argc, argv);
#if defined(__EMSCRIPTEN__)
    engine::ReportExitToPage(code);
#endif
    return code;
}
