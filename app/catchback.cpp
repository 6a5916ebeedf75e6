// The game's program: argument parsing and start-up only.
//
//   catchback [--headless [--frames N]] [--offscreen] [--windowed WxH] [--fullscreen] [--fixed-step]
//             [--screenshot FILE --at-frame N] [--record-frames DIR] [--data-dir DIR] [--trace-events]
//             [--input-script FILE] [--record-input FILE] [--seed N] [--level NAME] [--scene NAME]
//             [--stats]
//   catchback save show [--raw] | save set KEY VALUE [--raw] | save reset      (with --data-dir)
//
// A run of N frames (--headless, or --frames in the window) fails when no level loaded in it.
// Messages for the player go to stderr as "catchback: ..." in every build.
//
// The ad-capture variant is this program reading the shipped content with assets-admode/ laid
// over it: built so by the admode preset, or asked for with --ad-capture (tests).
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundEffects.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Font.h"
#include "engine/ui/FrameStatsView.h"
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
    std::string inputScript, recordInput, level, scene;
    std::uint64_t seed = 0;
    CLI::Option* seeded = nullptr;
};

void AddPlayOptions(CLI::App& app, PlayOptions& o) {
    app.add_option("--input-script", o.inputScript,
                   "play a finger script: lines '<frame> down|move|up|cancel <x> <y>'");
    app.add_option("--record-input", o.recordInput, "write the player's finger (or mouse) as such a script");
    o.seeded = app.add_option("--seed", o.seed, "seed the engine's random numbers");
    app.add_option("--level", o.level, "play this level scene, stored as the current level");
    app.add_option("--scene", o.scene, "start in this scene of the scene list instead of \"Launch\"");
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
    if (!o.scene.empty()) {
        engine::AssetDatabase& db = engine.GetSystem<engine::AssetDatabase>();
        if (db.GetSceneList().BuildIndexOf(o.scene) < 0) {
            TellPlayer("--scene: \"" + o.scene + "\" is not in the scene list");
            return false;
        }
        if (!db.HasSceneFile(o.scene)) {
            TellPlayer("--scene: the scene \"" + o.scene + "\" has no scene file");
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

// The folder a recording of frames goes to, made when missing; false (with the reason) when it
// cannot be made or written to.
bool PrepareFrameFolder(const std::string& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        why = ec ? ec.message() : "it is not a folder";
        return false;
    }
    // Written to at once, so a folder the run cannot write to is refused before anything runs.
    const std::filesystem::path probe = std::filesystem::path(dir) / ".catchback-write-test";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) {
        why = "it cannot be written to";
        return false;
    }
    std::fclose(f);
    std::filesystem::remove(probe, ec);
    return true;
}

// The content of the ad-capture variant, laid over the shipped content.
bool UseAdCaptureContent(engine::Engine& engine) {
    const std::string overlay = engine::AssetRoot::DefaultFolder("assets-admode");
    std::error_code ec;
    if (!std::filesystem::is_directory(overlay, ec)) {
        TellPlayer("the ad-capture content folder \"" + overlay + "\" is missing");
        return false;
    }
    engine.GetSystem<engine::AssetDatabase>().SetOverlay(overlay);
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
    bool headless = false, traceEvents = false, adCapture = false;
    int frames = 600;
    std::string dataDir;
    app.add_flag("--headless", headless, "run without a window, stepping 1/60 s frames");
    app.add_option("--frames", frames, "frames to run headless (or in the window loop)");
    app.add_option("--data-dir", dataDir, "folder for stored progress and analytics");
    app.add_flag("--trace-events", traceEvents,
                 "print one line per game or input event, with frame and time");
    bool stats = false;
    app.add_flag("--stats", stats,
                 "print at exit what a frame cost: draw calls, triangles, simulation and render times "
                 "(min, median, max)");
    PlayOptions play;
    AddPlayOptions(app, play);
    // Not listed: the admode build is the variant; tests run the dev build as the variant with it.
    app.add_flag("--ad-capture", adCapture, "run as the ad-capture variant")->group("");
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
    app.add_option("--record-frames", listedValue,
                   "write every frame to DIR as frame-000001.png... (frames are then fixed 1/60 s)")
        ->type_name("DIR")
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
    if (!platform.recordFramesDir.empty()) {
        if (headless) {
            TellPlayer("--record-frames draws every frame; use --offscreen instead of --headless");
            return 2;
        }
        if (std::string why; !PrepareFrameFolder(platform.recordFramesDir, why)) {
            TellPlayer("--record-frames: the folder \"" + platform.recordFramesDir +
                       "\" cannot be made: " + why);
            return 2;
        }
    }
#ifdef CATCHBACK_AD_CAPTURE_BUILD
    adCapture = true;
#endif
    auto session = std::make_unique<Session>();
    engine::Engine& engine = session->engine;
    if (adCapture && !UseAdCaptureContent(engine)) return 1;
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
    const std::string firstScene = play.scene.empty() ? "Launch" : play.scene;
    if (!engine::SceneManager::LoadScene(firstScene)) {
        TellPlayer("the first scene \"" + firstScene + "\" could not be loaded");
        return 1;
    }

    // Frame figures: printed at exit with --stats; development builds can also show them in
    // the window (the S key).
    engine::FrameStats frameStats;
    if (stats) engine.GetSystem<engine::RenderSystem>().SetFinishFrames(true);
    auto printStats = [&](int code) {
        if (stats) std::printf("frame figures\n%s", frameStats.Summary().c_str());
        return code;
    };

    if (headless) {
        for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
            frameStats.BeginFrame();
            engine.Step(1.0f / 60.0f);
            frameStats.EndFrame(engine);
        }
        printStats(0);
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
    if (stats || engine::Application::IsDevelopmentBuild()) {
        platform.beforeFrame = [&] { frameStats.BeginFrame(); };
        platform.afterFrame = [&] { frameStats.EndFrame(engine); };
    }
    if (engine::Application::IsDevelopmentBuild()) engine::FrameStatsView::Create(frameStats);
    int code = printStats(ExitCode(engine, engine::RunPlatformLoop(engine, platform)));
    if (code != 0 && !platform.recordFramesDir.empty())
        TellPlayer("--record-frames: the recording stopped before its end");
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
