// Shows the renderer's picture-test scene (or, with --arena, a small arena in the game's look;
// with --hud, the arena under the UI picture test's HUD) in a window or off screen, and can
// write it as PNG:
//   render-preview --offscreen --screenshot out.png --at-frame 30
#include <cstdio>
#include <string>
#include <vector>

#include "ArenaScene.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

// The same scene the picture test checks, so what a person looks at is what the test asserts.
#include "tests/engine/render/PictureScene.cpp"
#include "tests/engine/ui/HudScene.cpp"

int main(int argc, char** argv) {
    engine::PlatformOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!engine::ParsePlatformArgs(argc, argv, options, rest, error)) {
        std::fprintf(stderr, "render-preview: %s\n", error.c_str());
        return 2;
    }
    bool arena = rest.size() > 1 && rest[1] == "--arena";
    if (arena) rest.erase(rest.begin() + 1);
    bool hud = rest.size() > 1 && rest[1] == "--hud";
    if (hud) rest.erase(rest.begin() + 1);
    if (rest.size() > 1) {
        std::fprintf(
            stderr,
            "render-preview: unknown argument '%s'\nusage: render-preview [--arena | --hud] [--windowed "
            "WxH] [--offscreen] "
            "[--fullscreen] [--screenshot FILE --at-frame N]\n",
            rest[1].c_str());
        return 2;
    }
    options.title = "Catchback render preview";
    engine::Engine engine;
    engine.SetTargetFrameRate(60);
    engine.SetVSyncCount(0);
    if (arena || hud)
        BuildArenaScene();
    else
        BuildPictureScene();
    if (hud) BuildHudScene();
    return engine::RunPlatformLoop(engine, options);
}
