// Draws the game's windows at the moments a player sees them, off screen at 540 x 960, from the
// shipped content:
//   window-pictures OUT_DIR [NAME...]
// NAME is one of the pictures below (all when none is given): home, settings, skins, result,
// result-unlock, skin-reward, defeat, hold, release, lock-on, reflect, bonus-home, debug-menu,
// select-level, launch. Each starts from a fresh save in a folder of its own.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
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
#include "game/core/GameEventType.h"
#include "game/core/InGameEvents.h"
#include "game/data/Data.h"
#include "game/ui/ResultWindowHandler.h"

// The same states the window tests check.
#include "tests/game/ui/WindowStates.cpp"

namespace fs = std::filesystem;
using windowtest::WindowStates;

namespace {

struct Picture {
    const char* name;
    std::function<bool(WindowStates&)> drive;  // false when the state could not be reached
};

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"home", [](WindowStates& w) { return w.EnterMain(); }},
        {"settings",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.OpenSettings();
             return true;
         }},
        {"skins",
         [](WindowStates& w) {
             game::Data::SetUnlockedHandSkins({0, 3, 1});
             game::Data::SetCurrentHandSkin(3);
             if (!w.EnterMain()) return false;
             w.OpenSkinShop();
             return true;
         }},
        {"result",
         [](WindowStates& w) {
             game::Data::SetCurrentSkinGiftProgress(25);
             game::Data::SetNextHandSkinIndexInGiftProgress(3);
             game::Data::SetTotalXP(1200);
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Win(1400);
             return true;
         }},
        {"result-unlock",
         [](WindowStates& w) {
             game::Data::SetCurrentSkinGiftProgress(75);
             game::Data::SetNextHandSkinIndexInGiftProgress(3);
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Win(900);
             return true;
         }},
        {"skin-reward",
         [](WindowStates& w) {
             game::Data::SetCurrentSkinGiftProgress(75);
             game::Data::SetNextHandSkinIndexInGiftProgress(3);
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Win(900);
             w.Window<game::ResultWindowHandler>("ResultWindow").OnClickNextLevelButton();
             w.Seconds(1.2f);
             return true;
         }},
        {"defeat",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Lose();
             return true;
         }},
        {"hold",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.AddTarget({0.0f, 1.2f, 12.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::EnemyThrowing);
             w.Seconds(0.3f);
             return true;
         }},
        {"release",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.AddTarget({0.0f, 1.2f, 12.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::BallCaught);
             w.Seconds(0.5f);
             return true;
         }},
        {"lock-on",
         [](WindowStates& w) {
             game::Data::SetClearCount(1);
             if (!w.EnterMain()) return false;
             w.AddTarget({-1.5f, 1.2f, 11.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::BallCaught);
             w.Seconds(0.75f);
             return true;
         }},
        {"reflect",
         [](WindowStates& w) {
             game::Data::SetClearCount(4);
             if (!w.EnterMain()) return false;
             w.AddTarget({0.0f, 1.2f, 14.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::BallCaught);
             w.AddEnemyBall({0.8f, 1.7f, 6.0f});
             w.Seconds(0.75f);
             return true;
         }},
        {"bonus-home",
         [](WindowStates& w) {
             game::Data::SetClearCount(5);
             game::Data::SetNextLevelIndex(5);
             if (!w.EnterMain()) return false;
             w.Seconds(0.6f);
             return true;
         }},
        {"debug-menu",
         [](WindowStates& w) {
             return engine::SceneManager::LoadScene("DebugMenu") != nullptr && (w.Seconds(0.2f), true);
         }},
        {"select-level",
         [](WindowStates& w) {
             return engine::SceneManager::LoadScene("SelectLevel") != nullptr && (w.Seconds(0.2f), true);
         }},
        {"launch",
         [](WindowStates& w) {
             return engine::SceneManager::LoadScene("Launch") != nullptr && (w.Seconds(0.05f), true);
         }},
    };
    return pictures;
}

}  // namespace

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
    for (const Picture& picture : Pictures()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), picture.name) == wanted.end())
            continue;
        std::string folder = (fs::temp_directory_path() / "catchback-pictures-XXXXXX").string();
        if (!mkdtemp(folder.data())) return 1;
        engine::Application::SetPersistentDataPath(folder);
        {
            engine::Engine engine;
            engine.GetSystem<engine::AssetDatabase>().SetRoot(assets);
            WindowStates states(engine);
            const bool reached = picture.drive(states);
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
