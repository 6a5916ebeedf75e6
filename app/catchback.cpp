// The game's program. Until the game's scenes exist it runs the headless frame loop on an empty
// scene and says so.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

int main(int argc, char** argv) {
    CLI::App app{"Catchback"};
    bool headless = false;
    int frames = 600;
    std::string dataDir;
    app.add_flag("--headless", headless, "run without a window");
    app.add_option("--frames", frames, "frames to run headless (1/60 s each)");
    app.add_option("--data-dir", dataDir, "folder for stored progress");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
    engine::Engine engine;
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    std::printf("catchback: no game scenes yet; running %d headless frames on an empty scene\n", frames);
    engine.RunFrames(frames);
    std::printf("catchback: ran %llu frames, %.2f s of game time\n",
                static_cast<unsigned long long>(engine.FrameCount()), engine.GameTime());
    return 0;
}
