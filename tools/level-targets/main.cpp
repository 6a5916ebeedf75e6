// Where a level's enemies are on the screen, for writing finger scripts by hand:
//   level-targets LEVEL [--clears N]
// plays LEVEL headless on a fresh save (the stored clear count N, default 0) as the game's
// scripts do (the first touch at frame 40), and for each phase, once the player stands at the
// phase's station, prints each enemy's lock-on point as script fractions of the screen from the
// bottom left ("phase 1 from frame 402: Immovable (0) 0.412 0.517"). The enemies of a phase
// then fall at once, so later frames come sooner than in a real play; the places do not move.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InGameEvents.h"
#include "game/core/RuntimeInitializer.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyCore.h"
#include "game/level/LevelManager.h"
#include "game/player/LockOnTarget.h"

namespace {

struct Counter : game::IEventSubscribable<game::GameEventType> {
    Counter() { game::InGameEvents::Subscribe(this); }
    ~Counter() override { game::InGameEvents::Dispose(this); }
    void OnTriggerEvent(game::GameEventType e) override {
        if (e == game::GameEventType::PhaseStarted) ++phasesStarted;
        if (e == game::GameEventType::GameClear) won = true;
    }
    int phasesStarted = 0;
    bool won = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || (argc == 4 && std::string(argv[2]) != "--clears")) {
        std::fprintf(stderr, "usage: level-targets LEVEL [--clears N]\n");
        return 2;
    }
    const std::string level = argv[1];
    const int clears = argc == 4 ? std::atoi(argv[3]) : 0;
    engine::Log::SetEchoToStderr(false);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("level-targets-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(data.string());
    int status = 0;
    {
        engine::Engine engine;
        game::RuntimeInitializer::InitBeforeSceneLoad();
        game::Data::SetClearCount(clears);
        game::Data::SetCurrentLevel(level);
        Counter counter;
        if (!engine::SceneManager::LoadScene("Main")) {
            std::fprintf(stderr, "level-targets: the main scene does not load\n");
            return 1;
        }
        engine.RunFrames(39);
        const engine::Vec2 start(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f);
        engine.GetSystem<engine::InputSystem>().QueueMouseDown(start);
        engine.RunFrames(1);
        engine.GetSystem<engine::InputSystem>().QueueMouseUp(start);
        game::LevelManager* manager = game::LevelManager::Current();
        if (!manager) {
            std::fprintf(stderr, "level-targets: '%s' did not load as a level\n", level.c_str());
            return 1;
        }
        engine::Transform& player = engine::SceneObject::FindWithTag(game::TagName::PLAYER)->GetTransform();
        for (int phase = 0; phase < manager->PhaseCount(); ++phase) {
            for (int i = 0; i < 3600 && counter.phasesStarted <= phase; ++i)
                engine.RunFrames(1);
            // Until the walk is over and the view has settled.
            engine::Vec3 last = player.Position();
            int still = 0;
            while (still < 30) {
                engine.RunFrames(1);
                still = (player.Position() - last).Magnitude() < 1e-4f ? still + 1 : 0;
                last = player.Position();
            }
            std::printf("phase %d from frame %llu:", phase,
                        static_cast<unsigned long long>(engine.FrameCount()));
            engine::Camera* camera = engine::Camera::Main();
            engine::Transform& group = *manager->EnemiesPerPhase()->GetTransform().GetChild(phase);
            auto enemies = group.GetSceneObject().GetComponentsInChildren<game::EnemyCore>();
            for (game::EnemyCore* enemy : enemies) {
                const engine::Vec3 at =
                    camera->WorldToScreenPoint(enemy->GetLockOnTarget()->GetTransform().Position());
                std::printf("  %s %.3f %.3f", enemy->GetSceneObject().Name().c_str(),
                            at.x / static_cast<float>(engine::Screen::Width()),
                            at.y / static_cast<float>(engine::Screen::Height()));
            }
            std::printf("\n");
            for (game::EnemyCore* enemy : enemies)
                enemy->ApplyDamage(player, 99);
        }
        for (int i = 0; i < 600 && !counter.won; ++i)
            engine.RunFrames(1);
        if (!counter.won) {
            std::fprintf(stderr, "level-targets: the level was not won\n");
            status = 1;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return status;
}
