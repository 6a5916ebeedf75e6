// The shipped levels played in the real main scene: each one walks from phase to phase to the
// win when its enemies fall, and every phase's enemies stand in view of the player at the
// phase's position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/SceneName.h"
#include "game/core/SceneNo.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyCore.h"
#include "game/level/LevelManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

namespace {

using game::GameEventType;

// Plays levels from the scene list inside the test process, using one engine per level. A tap
// starts the level, then the test waits for each phase, checks where its enemies stand on the
// screen and kills them, which lets the player walk on. Progress is read from the event log, so
// the log has to exist before the main scene loads.
class LevelContentTest : public testsupport::TempDataFolder {};

TEST_F(LevelContentTest, EveryLevelIsWonPhaseByPhaseWithEachPhasesEnemiesInView) {
    // The walk starts at index STAGE_TEST_HEAVY_BALL of the scene list, so entries ahead of it,
    // such as scenes that are not levels, must stay ahead of it.
    for (auto name = game::SceneName::ALL.begin() + game::SceneNo::STAGE_TEST_HEAVY_BALL;
         name != game::SceneName::ALL.end(); ++name) {
        const std::string level(*name);
        // Declared inside the loop, so systems and scenes of one level are gone before the next
        // begins.
        engine::Engine engine;
        engine.GetSystem<engine::AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
        // A listed name that has no scene file is passed over; only levels present in the assets
        // are played.
        if (!engine.GetSystem<engine::AssetDatabase>().HasSceneFile(level)) continue;
        SCOPED_TRACE(level);
        testsupport::LogCapture log;
        testsupport::EventLog events;
        // The wipe comes first: after the two setters it would erase the clear count and the level
        // chosen here.
        engine::PlayerPrefs::DeleteAll();
        game::Data::SetClearCount(2);  // no tutorial: nothing holds the game still
        game::Data::SetCurrentLevel(level);
        ASSERT_NE(engine::SceneManager::LoadScene("Main"), nullptr);
        engine.RunFrames(10);
        ASSERT_EQ(events.Count(GameEventType::PlayerSpawned), 1);
        // Screen y grows upwards, so on a 540 x 960 screen this is (270, 288), in the lower part
        // of the window. Down and up are queued with frames in between, so the game sees a press
        // and then a release.
        const engine::Vec2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f);
        engine.GetSystem<engine::InputSystem>().QueueMouseDown(centre);
        engine.RunFrames(2);
        engine.GetSystem<engine::InputSystem>().QueueMouseUp(centre);
        engine.RunFrames(1);
        ASSERT_EQ(events.Count(GameEventType::LevelStart), 1);

        game::LevelManager* manager = game::LevelManager::Current();
        ASSERT_NE(manager, nullptr);
        const int phases = manager->PhaseCount();
        for (int phase = 0; phase < phases; ++phase) {
            SCOPED_TRACE(phase);
            // Phase 0 waits for the first PhaseStarted, phase 1 for the second, and so on. The
            // limit of 600 frames turns a player who never arrives into a failure instead of an
            // endless loop.
            for (int i = 0; i < 600 && events.Count(GameEventType::PhaseStarted) <= phase; ++i)
                engine.RunFrames(1);
            // An exact count also fails when two phases start at once.
            ASSERT_EQ(events.Count(GameEventType::PhaseStarted), phase + 1)
                << "the player reached the trigger";
            engine.RunFrames(90);  // the walk's end and the camera settling
            // Children of this object are matched to phases by position, so their order in the
            // scene is the order of play.
            engine::Transform& group = *manager->EnemiesPerPhase()->GetTransform().GetChild(phase);
            engine::Camera* camera = engine::Camera::Main();
            ASSERT_NE(camera, nullptr);
            std::vector<game::EnemyCore*> enemies =
                group.GetSceneObject().GetComponentsInChildren<game::EnemyCore>();
            // The whole group is checked before the first blow falls, so no enemy is measured
            // while another's death is moving things.
            for (game::EnemyCore* enemy : enemies) {
                const engine::Vec3 at =
                    camera->WorldToScreenPoint(enemy->GetLockOnTarget()->GetTransform().Position());
                // A point behind the camera can still give x and y within the window, so depth is
                // checked as well.
                EXPECT_GT(at.z, 0.0f) << enemy->GetSceneObject().Name() << " is in front";
                // The margins on a 540 x 960 screen: x between 27 and 513, y between 240 and 864.
                EXPECT_GT(at.x, 0.05f * engine::Screen::Width()) << enemy->GetSceneObject().Name();
                EXPECT_LT(at.x, 0.95f * engine::Screen::Width()) << enemy->GetSceneObject().Name();
                EXPECT_GT(at.y, 0.25f * engine::Screen::Height())
                    << enemy->GetSceneObject().Name() << " above the hand";
                EXPECT_LT(at.y, 0.9f * engine::Screen::Height())
                    << enemy->GetSceneObject().Name() << " below the HUD";
            }
            // As a drum's blast would: whatever their health, through their behaviour's death.
            for (game::EnemyCore* enemy : enemies)
                enemy->ApplyDamage(engine::SceneObject::FindWithTag("Player")->GetTransform(), 99);
        }
        // The last group's death starts no further phase, so this waits for the win itself, again
        // for at most 600 frames.
        for (int i = 0; i < 600 && events.Count(GameEventType::GameClear) == 0; ++i)
            engine.RunFrames(1);
        EXPECT_EQ(events.Count(GameEventType::PlayerReachGoal), 1);
        EXPECT_EQ(events.Count(GameEventType::GameClear), 1);
        EXPECT_EQ(events.Count(GameEventType::PlayerDeath), 0);
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

}  // namespace
