// Plays the shipped scenes headlessly: the launch window into Main, the first level, a win,
// and the reloads that follow, with the real level list and level scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Analytics.h"
#include "engine/services/SceneFade.h"
#include "game/core/InGameEvents.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelScene.h"
#include "game/level/PlenkManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

using engine::AnalyticsEvent;
using engine::SceneManager;
using game::Data;
using game::GameEventType;
using game::InGameEvents;

namespace {

// Notes the stored current level at every LevelLoaded.
class LoadWatcher : public game::IEventSubscribable<GameEventType> {
  public:
    // Subscribing lasts exactly as long as the object, so the event system is never left holding a
    // destroyed watcher.
    LoadWatcher() { InGameEvents::Subscribe(this); }
    ~LoadWatcher() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override {
        // The name is read while the event is being handled, because the stored value does not
        // last: a GameClear sets it to an empty string, so reading it after the run would lose the
        // earlier levels.
        if (e == GameEventType::LevelLoaded) loads.push_back(Data::GetCurrentLevel());
    }
    std::vector<std::string> loads;
};

class FirstLaunchTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        engine.GetSystem<engine::AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
    }
    // Steps 1/60 s frames until `done` holds; the number of frames it took, or -1 after `limit`.
    int StepUntil(const std::function<bool()>& done, int limit = 300) {
        // The condition is tested only after a step, so one that already holds still costs a frame
        // and gives 1. The result is never 0, which lets callers test for success with `> 0`. The
        // default limit of 300 frames is 5 s of game time.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step();
            if (done()) return frame;
        }
        return -1;
    }
    // `count` is the total since the fixture was made, not the number of further loads, since the
    // list is never cleared: after the launch has loaded one level, waiting for the next means
    // passing 2.
    int StepUntilLoads(std::size_t count) {
        return StepUntil([&] { return watcher.loads.size() >= count; });
    }
    std::vector<AnalyticsEvent> Progress() { return engine.GetSystem<engine::Analytics>().ProgressEvents(); }
    const std::vector<game::LevelSetting>& Levels() {
        return game::GameSetting::Instance()->Level().LevelSettings();
    }
    // Looks only at the top-level objects of Main, and gives false while Main is not loaded.
    bool LevelRootIsInMain() {
        engine::Scene* main = SceneManager::GetSceneByName("Main");
        if (!main) return false;
        for (engine::SceneObject* root : main->RootObjects())
            if (root->Name() == game::LevelScene::ROOT_NAME) return true;
        return false;
    }

    // The order of these members matters: the watcher subscribes before the engine exists, and
    // destruction runs in reverse, so the engine goes first while the watcher and the log can
    // still receive what its teardown sends.
    testsupport::LogCapture log;
    LoadWatcher watcher;
    engine::Engine engine;
};

TEST_F(FirstLaunchTest, LaunchFadesIntoMainLoadsTheFirstLevelAndAWinLeadsToTheNext) {
    ASSERT_NE(SceneManager::LoadScene("Launch"), nullptr);
    const int framesToFirstLoad = StepUntilLoads(1);
    ASSERT_GT(framesToFirstLoad, 0) << "no LevelLoaded";
    // At 60 frames a second, 0.3 s is 18 frames, so an earlier load means the fade was skipped.
    EXPECT_GE(framesToFirstLoad, 18) << "Main came before the loading window's 0.3 s fade";
    EXPECT_EQ(watcher.loads, std::vector<std::string>{Levels().front().Name});
    EXPECT_EQ(Progress(), (std::vector<AnalyticsEvent>{{"level_up", 1, {}}, {"mission_started", 1, {}}}));
    EXPECT_TRUE(LevelRootIsInMain());
    engine.RunFrames(2);
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "the emptied level scene is unloaded";
    EXPECT_EQ(SceneManager::GetSceneByName("Launch"), nullptr);
    EXPECT_NE(engine::SceneObject::FindWithTag("Player"), nullptr);
    EXPECT_NE(engine::SceneObject::FindWithTag("MainCamera"), nullptr);
    EXPECT_NE(engine::SceneObject::FindWithTag("PlayerSpawnPoint"), nullptr);
    EXPECT_NE(engine::SceneObject::FindWithTag("RouteCheckPoints"), nullptr);
    EXPECT_TRUE(game::LevelManager::IsThrowTutorial());

    engine::SceneFade& fade = engine.GetSystem<engine::SceneFade>();
    // The launch fade has to be over here, otherwise the later check that a fade is running could
    // pass without the reload having started one.
    ASSERT_GT(StepUntil([&] { return !fade.IsRunning(); }), 0) << "the launch fade never cleared";

    // The win is triggered directly, with no play simulated, so the checks below see only what the
    // event's subscribers do at once, before another frame is stepped.
    InGameEvents::Trigger(GameEventType::GameClear);
    EXPECT_EQ(Data::GetClearCount(), 1);
    // The stored index counts from 0 while the analytics levels count from 1, so index 1 here goes
    // with the `level_up` of 2 below.
    EXPECT_EQ(Data::GetNextLevelIndex(), 1);
    EXPECT_EQ(Data::GetCurrentLevel(), "");
    EXPECT_EQ(Progress(), (std::vector<AnalyticsEvent>{{"level_up", 1, {}},
                                                       {"mission_started", 1, {}},
                                                       {"mission_complete", std::nullopt, {}},
                                                       {"level_up", 2, {}}}));

    // Kept from before the reload to compare the address afterwards.
    game::GameSetting* settings = game::GameSetting::Instance();
    game::GameManager::ReloadMainScene();
    EXPECT_TRUE(fade.IsRunning());
    // The fade of 0.2 s takes 12 frames, so 10 stop short of the scene change.
    engine.RunFrames(10);  // inside the 0.2 s fade: the old level is still there
    EXPECT_EQ(watcher.loads.size(), 1u);
    EXPECT_TRUE(LevelRootIsInMain());
    ASSERT_GT(StepUntilLoads(2), 0);
    EXPECT_EQ(watcher.loads.back(), Levels()[1].Name);
    EXPECT_EQ(Progress().back(), (AnalyticsEvent{"mission_started", 2, {}}));
    EXPECT_EQ(game::GameSetting::Instance(), settings) << "the singletons survive the reload";
    EXPECT_TRUE(game::LevelManager::IsAimTutorial());
    // Counted rather than asked of LevelRootIsInMain, which stops at the first match and would not
    // notice a second, leftover root.
    int levelRoots = 0;
    for (engine::SceneObject* root : SceneManager::GetSceneByName("Main")->RootObjects())
        levelRoots += root->Name() == game::LevelScene::ROOT_NAME;
    EXPECT_EQ(levelRoots, 1) << "the old level went with the old main scene";
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(FirstLaunchTest, EveryLevelOfTheListLoadsAndPlayWrapsToEntryTwenty) {
    ASSERT_NE(SceneManager::LoadScene("Launch"), nullptr);
    ASSERT_GT(StepUntilLoads(1), 0);
    // A copy, so the expected names do not depend on the settings' own list through the many
    // reloads.
    const std::vector<game::LevelSetting> levels = Levels();
    ASSERT_GT(levels.size(), static_cast<std::size_t>(game::LevelDatabase::REPLAY_START_INDEX));
    // Win every level once, then one more: the extra win lands on entry 20, then 21.
    const std::size_t plays = levels.size() + 2;
    // The launch has already made the first load, so the loop starts at 1 and makes one win fewer
    // than there are loads. With 30 levels, `plays` is 32 and there are 31 wins: win 30 leads to
    // the replay start entry and win 31 to the one after it.
    for (std::size_t play = 1; play < plays; ++play) {
        InGameEvents::Trigger(GameEventType::GameClear);
        game::GameManager::ReloadMainScene();
        ASSERT_GT(StepUntilLoads(play + 1), 0) << "after win " << play;
        ASSERT_TRUE(LevelRootIsInMain()) << watcher.loads.back();
    }
    std::vector<std::string> expected;
    for (const game::LevelSetting& level : levels)
        expected.push_back(level.Name);
    expected.push_back(levels[game::LevelDatabase::REPLAY_START_INDEX].Name);
    expected.push_back(levels[game::LevelDatabase::REPLAY_START_INDEX + 1].Name);
    EXPECT_EQ(watcher.loads, expected);
    EXPECT_EQ(Data::GetClearCount(), static_cast<int>(plays) - 1);
    // The mission number goes on counting past the end of the list instead of wrapping with the
    // level index.
    EXPECT_EQ(Progress().back(), (AnalyticsEvent{"mission_started", static_cast<int>(plays), {}}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
