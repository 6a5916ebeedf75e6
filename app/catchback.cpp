// The game's program: argument parsing and start-up only.
//
//   catchback [--headless [--frames N]] [--offscreen] [--windowed WxH] [--fullscreen]
//             [--screenshot FILE --at-frame N] [--data-dir DIR] [--trace-events]
//   catchback save show [--raw] | save set KEY VALUE [--raw] | save reset      (with --data-dir)
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundEffects.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "game/core/GameEventType.h"
#include "game/core/InGameEvents.h"
#include "game/core/RuntimeInitializer.h"
#include "game/data/GameSetting.h"
#include "game/data/SaveCommands.h"

namespace {

int Print(const game::SaveCommands::Result& r) {
    if (!r.output.empty()) std::fputs(r.output.c_str(), stdout);
    if (!r.error.empty()) std::fputs(r.error.c_str(), stderr);
    return r.exitCode;
}

// A missing settings asset stops the game at start-up with one message naming it.
int ExitCode(engine::Engine& engine, int loopCode) {
    if (engine.QuitRequested()) {
        if (auto* settings = game::GameSetting::Instance(); settings && !settings->MissingAssets().empty()) {
            // Development builds have already logged it to stderr; release builds log nowhere.
            if (!engine::Application::IsDevelopmentBuild())
                for (auto& name : settings->MissingAssets())
                    std::fprintf(stderr,
                                 "catchback: the settings asset \"%s\" is missing; the game cannot start\n",
                                 name.c_str());
            return 1;
        }
    }
    return loopCode;
}

}  // namespace

int main(int argc, char** argv) {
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
    app.add_flag("--trace-events", traceEvents, "print one line per game event");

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

    if (save->parsed()) {
        if (show->parsed()) return Print(game::SaveCommands::Show(raw));
        if (set->parsed()) return Print(game::SaveCommands::Set(key, value, raw));
        if (reset->parsed()) return Print(game::SaveCommands::Reset());
        return 2;
    }

    engine::Engine engine;
    game::RuntimeInitializer::InitBeforeSceneLoad();
    if (traceEvents) {
        game::InGameEvents::SetGameEventTracer([](game::GameEventType e) {
            std::printf("event %.*s\n", static_cast<int>(game::GameEventTypeName(e).size()),
                        game::GameEventTypeName(e).data());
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
        std::fprintf(stderr, "catchback: the first scene \"Launch\" could not be loaded\n");
        return 1;
    }

    if (headless) {
        engine.RunFrames(frames);
        if (!sceneFailure.empty()) {
            std::fprintf(stderr, "catchback: %s\n", sceneFailure.c_str());
            return 1;
        }
        return ExitCode(engine, 0);
    }
    if (app.count("--frames")) platform.maxFrames = frames;
    // Pictures for tests and people are taken silently; a real window plays sound.
    if (!platform.offscreen && platform.screenshotPath.empty()) engine::SoundEffects::OpenDevice();
    return ExitCode(engine, engine::RunPlatformLoop(engine, platform));
}
