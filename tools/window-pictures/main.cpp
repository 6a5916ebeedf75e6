// Draws the game's windows at the moments a player sees them, off screen at 540 x 960, from the
// shipped content:
//   window-pictures OUT_DIR [NAME...]
// NAME is one of windowtest::NamedStates (all when none is given): home, settings, skins, result,
// result-unlock, skin-reward, defeat, hold, release, lock-on, reflect, bonus-home, debug-menu,
// select-level, launch. Each starts from a fresh save in a folder of its own.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"

// The same states the window tests check.
#include "tests/game/ui/WindowStates.cpp"

namespace fs = std::filesystem;
using windowtest::WindowStates;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window-pictures OUT_DIR [NAME...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::vector<std::string> wanted(argv + 2, argv + argc);
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.resizable = false;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "window-pictures: no GL context: %s\n", error.c_str());
        return 1;
    }
    fs::create_directories(out);
    const std::string assets =
        fs::exists("assets") ? "assets" : std::string(CATCHBACK_SOURCE_DIR) + "/assets";
    int failed = 0;
    for (const windowtest::NamedState& picture : windowtest::NamedStates()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), picture.name) == wanted.end())
            continue;
        std::string folder = (fs::temp_directory_path() / "catchback-pictures-XXXXXX").string();
        if (!mkdtemp(folder.data())) return 1;
        engine::Application::SetPersistentDataPath(folder);
        {
            engine::Engine engine;
            engine.GetSystem<engine::AssetDatabase>().SetRoot(assets);
            WindowStates states(engine);
            const bool reached = windowtest::ReachNamed(states, picture.name);
            engine.Step(1.0f / 60.0f);
            std::vector<std::uint8_t> pixels;
            window->ReadPixels(pixels);
            const fs::path file = out / (std::string(picture.name) + ".png");
            if (!reached || !engine::WritePng(file.string(), window->Width(), window->Height(), pixels)) {
                std::fprintf(stderr, "window-pictures: %s: %s\n", picture.name,
                             reached ? "cannot write the picture" : "the state was not reached");
                ++failed;
            } else {
                std::printf("wrote %s\n", file.string().c_str());
            }
        }
        engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return failed ? 1 : 0;
}
