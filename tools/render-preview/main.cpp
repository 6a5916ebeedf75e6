// Shows the renderer's picture-test scene (or, with --arena, a small arena in the game's look;
// with --hud, the arena under the UI picture test's HUD; with --enemies, every enemy kind
// standing in an arena; with --enemies-action, a thrower winding up and a figure falling as a
// ragdoll) in a window or off screen, and can write it as PNG:
//   render-preview --offscreen --screenshot out.png --at-frame 30
//   render-preview --enemies-action --offscreen --screenshot action.png --at-frame 90
#include <cstdio>
#include <string>
#include <vector>

#include "ArenaScene.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

// The same scenes the picture tests check, so what a person looks at is what the tests assert.
#include "tests/engine/render/PictureScene.cpp"
#include "tests/engine/ui/HudScene.cpp"
#include "tests/game/enemy/EnemyArena.cpp"

int main(int argc, char** argv) {
    engine::PlatformOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!engine::ParsePlatformArgs(argc, argv, options, rest, error)) {
        std::fprintf(stderr, "render-preview: %s\n", error.c_str());
        return 2;
    }
    std::string scene = rest.size() > 1 ? rest[1] : "";
    const bool known =
        scene == "--arena" || scene == "--hud" || scene == "--enemies" || scene == "--enemies-action";
    if (known) rest.erase(rest.begin() + 1);
    if (rest.size() > 1) {
        std::fprintf(
            stderr,
            "render-preview: unknown argument '%s'\nusage: render-preview [--arena | --hud | --enemies "
            "| --enemies-action] [--windowed WxH] [--offscreen] [--fullscreen] [--screenshot FILE "
            "--at-frame N]\n",
            rest[1].c_str());
        return 2;
    }
    options.title = "Catchback render preview";
    engine::Engine engine;
    engine.SetTargetFrameRate(60);
    engine.SetVSyncCount(0);
    if (scene == "--arena" || scene == "--hud")
        BuildArenaScene();
    else if (scene == "--enemies")
        BuildEnemyArena(ArenaShot::Lineup);
    else if (scene == "--enemies-action")
        BuildEnemyArena(ArenaShot::Action);
    else
        BuildPictureScene();
    if (scene == "--hud") BuildHudScene();
    return engine::RunPlatformLoop(engine, options);
}
