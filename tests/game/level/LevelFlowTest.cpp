/*
 * Plays launches, wins, deaths and reloads on a live engine over a small asset tree written to
 * disk, and checks which levels load, what progress stays stored and which analytics events go
 * out. Most tests store progress through Data, enter Main, let a few frames run and then read
 * three records: the watcher's list of loaded levels, Data, and the engine's progress events. Wins
 * and deaths are played by triggering their game event by hand. Progress has to be stored before
 * Main is entered, because the launch picks its level from it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Analytics.h"
#include "game/core/InGameEvents.h"
#include "game/core/SceneName.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlenkManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;
using engine::AnalyticsEvent;
using game::Data;
using game::GameEventType;
using game::InGameEvents;
using game::LevelManager;

namespace {

// The 30-entry level list of these tests: Stage-1 to Stage-30 with a bonus level at index 5.
std::string EntryName(int index) {
    // The bonus level takes the place of a Stage-6, so the numbers after it still follow the
    // index: index 4 is Stage-5, 6 is Stage-7, 20 is Stage-21 and 29 is Stage-30.
    return index == 5 ? "Stage-Bonus1" : "Stage-" + std::to_string(index + 1);
}

// Notes every LevelLoaded together with the flags the level manager had set by then.
class LoadWatcher : public game::IEventSubscribable<GameEventType> {
  public:
    // The event system is handed this object itself, so the destructor has to take it back before
    // the watcher is gone.
    LoadWatcher() { InGameEvents::Subscribe(this); }
    ~LoadWatcher() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override {
        if (e != GameEventType::LevelLoaded) return;
        loads.push_back(Data::GetCurrentLevel());
        // Read inside the event: a look at the flags after the frames have run could not tell
        // whether they were set before or after LevelLoaded. A later load overwrites both flags,
        // while loads keeps growing until a test clears it.
        tutorialAtLoad = LevelManager::IsTutorialLevel();
        bonusAtLoad = LevelManager::IsBonusLevel();
    }
    std::vector<std::string> loads;
    bool tutorialAtLoad = false;
    bool bonusAtLoad = false;
};

// Each test gets its own asset folder, watcher and engine. Tests that loop over cases keep the
// same three throughout, so they must reset the stored progress and the watcher's list themselves
// or allow for what earlier cases left.
class LevelFlowTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // The scene files below name their components by type, so these types must be registered
        // before the first scene is loaded.
        auto& registry = engine::TypeRegistry::Global();
        game::GameSetting::RegisterType(registry);
        game::PlenkManager::RegisterType(registry);
        game::GameManager::RegisterType(registry);
        LevelManager::RegisterType(registry);

        // Taken from the game's own list of scene names, so a name can be listed here without
        // having a scene file in this folder. One of the unplayable cases below depends on that.
        std::string scenes;
        for (std::string_view name : game::SceneName::ALL)
            scenes += (scenes.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": [)" + scenes + "]}");
        std::string levels;
        for (int i = 0; i < 30; ++i)
            levels += (i ? ", " : "") + std::string(R"({"Name": ")") + EntryName(i) + "\"}";
        Write("resources/LevelDatabase.json",
              R"({"type": "LevelDatabase", "_levelSettings": [)" + levels + "]}");
        // These settings files carry nothing but their type; no field is given a value.
        for (const char* type : {"PlayerSetting", "BiomeSetting", "SkinSetting", "RankSetting"})
            Write(std::string("resources/") + type + ".json", std::string(R"({"type": ")") + type + "\"}");
        // A scene may use just the tags listed here. The faulty Stage-77 file written later gets
        // its error from a tag that is absent from this list.
        Write("resources/TagsAndLayers.json",
              R"({"type": "TagsAndLayers", "_tags": ["Untagged", "PlayerSpawnPoint"],
                                                 "_layers": [{"Name": "Default", "Number": 0}]})");
        Write("scenes/Main.scene.json", R"({"objects": [
            {"name": "GameSetting", "components": [{"type": "GameSetting"}]},
            {"name": "PlenkManager", "components": [{"type": "PlenkManager"}]},
            {"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
        for (int i = 0; i < 30; ++i)
            WriteLevel(EntryName(i));
        // Has a scene file but no entry in the level list, so it can be reached through the stored
        // current level and not through an index.
        WriteLevel("Stage-77");
        // A scene that loads but has no root named Level, for the case where the file is fine and
        // the level still cannot be played.
        Write("scenes/Stage-Test-HeavyBall.scene.json", R"({"objects": [{"name": "Arena"}]})");
        db.SetRoot(_assets.Dir());
    }
    void Write(const std::string& relative, const std::string& text) { _assets.Write(relative, text); }
    // Writes a playable level, replacing any file of that name, so it also restores a level that a
    // test has removed. The Level root carries the LevelManager; Lights is a second root beside
    // it.
    void WriteLevel(const std::string& name) {
        Write("scenes/" + name + ".scene.json", R"({"objects": [{"name": "Lights"},
            {"name": "Level", "components": [{"type": "LevelManager"}],
             "children": [{"name": "PlayerSpawnPoint", "tag": "PlayerSpawnPoint"}]}]})");
    }
    // Enters the main scene as the launch window or a reload does, and lets the level load.
    void EnterMain() {
        // A failed ASSERT leaves this helper only; the calling test goes on to its own checks.
        ASSERT_NE(engine::SceneManager::LoadScene("Main"), nullptr);
        engine.RunFrames(5);
    }
    // Returns a fresh copy on each call. The list grows for as long as the engine lives and is not
    // emptied by PlayerPrefs::DeleteAll or by entering Main again.
    std::vector<AnalyticsEvent> Progress() { return engine.GetSystem<engine::Analytics>().ProgressEvents(); }

    // Members are destroyed in reverse order: the engine goes first, while the watcher is still
    // subscribed and the asset folder still there. db refers into engine and so must be declared
    // after it.
    testsupport::TempAssets _assets;
    LoadWatcher watcher;
    engine::Engine engine;
    engine::AssetDatabase& db = engine.GetSystem<engine::AssetDatabase>();
};

TEST_F(LevelFlowTest, AFirstLaunchReportsLevelOneAndLoadsTheFirstEntryIntoMain) {
    testsupport::LogCapture log;
    EnterMain();
    // With nothing stored the clear count is 0 and the level number is 1. The level_up belongs to
    // this first launch; launches with stored clears, as in the tests below, report
    // mission_started alone.
    EXPECT_EQ(Progress(), (std::vector<AnalyticsEvent>{{"level_up", 1, {}}, {"mission_started", 1, {}}}));
    EXPECT_EQ(watcher.loads, std::vector<std::string>{"Stage-1"});
    EXPECT_EQ(Data::GetCurrentLevel(), "Stage-1");
    EXPECT_TRUE(watcher.tutorialAtLoad) << "the flags are set before LevelLoaded";

    engine::Scene* main = engine::SceneManager::GetSceneByName("Main");
    ASSERT_NE(main, nullptr);
    bool levelInMain = false;
    // The level comes from its own scene file, so finding its root among Main's roots shows that
    // it was moved over.
    for (engine::SceneObject* root : main->RootObjects())
        levelInMain = levelInMain || root->Name() == "Level";
    EXPECT_TRUE(levelInMain);
    EXPECT_EQ(engine::SceneManager::SceneCount(), 1) << "the emptied level scene is unloaded";
    EXPECT_NE(engine::SceneObject::FindWithTag("PlayerSpawnPoint"), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LevelFlowTest, AWinAtTheLastEntryOfThirtyWrapsToEntryTwenty) {
    // 40 clears make this the 41st level played, which is the number mission_started carries. The
    // win raises the count to 41, so level_up and the next start both report 42.
    Data::SetClearCount(40);
    Data::SetNextLevelIndex(29);
    EnterMain();
    EXPECT_EQ(watcher.loads, std::vector<std::string>{"Stage-30"});

    InGameEvents::Trigger(GameEventType::GameClear);
    EXPECT_EQ(Data::GetClearCount(), 41);
    // Index 29 is the last of 30 entries. One further would be 30, past the end, and that leads
    // back to index 20, which is Stage-21.
    EXPECT_EQ(Data::GetNextLevelIndex(), 20);
    EXPECT_EQ(Data::GetCurrentLevel(), "");

    game::GameManager::ReloadMainScene();
    engine.RunFrames(20);  // the 0.2 s fade, the load, then the level
    EXPECT_EQ(watcher.loads, (std::vector<std::string>{"Stage-30", "Stage-21"}));
    EXPECT_EQ(Progress(), (std::vector<AnalyticsEvent>{{"mission_started", 41, {}},
                                                       {"mission_complete", std::nullopt, {}},
                                                       {"level_up", 42, {}},
                                                       {"mission_started", 42, {}}}));
    EXPECT_EQ(engine.GetSystem<engine::Analytics>().SetupCount(), 2) << "the reloaded copy sets up too";
}

TEST_F(LevelFlowTest, LevelNumbersStopAtTheLargestInteger) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        int clears;
        int started, levelUp;  // the numbers reported at the start and after the win
    };
    // The reported number is the clear count plus one. From MAX - 1 the start reports MAX and the
    // win stores MAX; the level_up would then be MAX + 1 and has to stay at MAX. From MAX itself,
    // neither the number nor the stored count may move.
    for (Case c : {Case{MAX - 1, MAX, MAX}, Case{MAX, MAX, MAX}}) {
        SCOPED_TRACE(c.clears);
        engine::PlayerPrefs::DeleteAll();
        // Events of the earlier case are still in the list, so the comparison below starts from
        // this position.
        const auto reported = static_cast<std::ptrdiff_t>(Progress().size());
        Data::SetClearCount(c.clears);
        Data::SetNextLevelIndex(3);
        EnterMain();
        // Set after the launch, which needed the playable index 3, so that the win alone meets a
        // value that cannot be raised by one.
        Data::SetNextLevelIndex(MAX);  // set from outside during play
        InGameEvents::Trigger(GameEventType::GameClear);
        EXPECT_EQ(Data::GetClearCount(), MAX);
        EXPECT_EQ(Data::GetNextLevelIndex(), 20) << "past the end of the list, like any other win there";
        // Kept in a local because begin and end must come from the same vector, and two calls to
        // Progress would give two.
        const std::vector<AnalyticsEvent> all = Progress();
        EXPECT_EQ(std::vector<AnalyticsEvent>(all.begin() + reported, all.end()),
                  (std::vector<AnalyticsEvent>{{"mission_started", c.started, {}},
                                               {"mission_complete", std::nullopt, {}},
                                               {"level_up", c.levelUp, {}}}));
    }
}

// Two clears give level number 3, both before and after the death: a retry is a new
// mission_started with the same number and no level_up.
TEST_F(LevelFlowTest, DeathThenRetryReplaysTheLevelAndStoresNothing) {
    Data::SetClearCount(2);
    Data::SetNextLevelIndex(5);
    EnterMain();
    ASSERT_EQ(watcher.loads, std::vector<std::string>{"Stage-Bonus1"});
    EXPECT_TRUE(watcher.bonusAtLoad);

    InGameEvents::Trigger(GameEventType::PlayerDeath);
    EXPECT_EQ(Data::GetClearCount(), 2);
    EXPECT_EQ(Data::GetNextLevelIndex(), 5);
    game::GameManager::ReloadMainScene();
    engine.RunFrames(20);  // the 0.2 s fade, the load, then the level
    EXPECT_EQ(watcher.loads, (std::vector<std::string>{"Stage-Bonus1", "Stage-Bonus1"}));
    EXPECT_EQ(Progress(), (std::vector<AnalyticsEvent>{{"mission_started", 3, {}},
                                                       {"mission_failed", std::nullopt, {}},
                                                       {"mission_started", 3, {}}}));
}

// A stored current level goes before the next index, even when the level list does not have it.
// Six clears make it number 7.
TEST_F(LevelFlowTest, ALevelLeftByQuittingIsReplayedOnTheNextRun) {
    Data::SetClearCount(6);
    Data::SetCurrentLevel("Stage-77");  // not in the list: a debug jump, say
    EnterMain();
    EXPECT_EQ(watcher.loads, std::vector<std::string>{"Stage-77"});
    EXPECT_EQ(Progress(), (std::vector<AnalyticsEvent>{{"mission_started", 7, {}}}));
}

TEST_F(LevelFlowTest, UnplayableStoredProgressIsLoggedAndReplacedByAPlayableChoice) {
    struct Case {
        const char* current;
        int next;
        const char* loads;
        int nextAfter;
    };
    // The first two rows have no current level and an index outside 0 to 29: 57 becomes 20 and -3
    // becomes 0. The others store a name that is refused as a level, Main among them although that
    // scene exists; the index is in range there, so it decides the level and stays as it was.
    const Case cases[] = {
        {"", 57, "Stage-21", 20},  // past the end: where a win past the end leads
        {"", -3, "Stage-1", 0},    {"Stage-999", 2, "Stage-3", 2}, {"../../outside", 1, "Stage-2", 1},
        {"Main", 0, "Stage-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + std::to_string(c.next));
        engine::PlayerPrefs::DeleteAll();
        Data::SetClearCount(3);
        Data::SetCurrentLevel(c.current);
        Data::SetNextLevelIndex(c.next);
        watcher.loads.clear();
        // Created anew for each case, so the single expected error is counted for this launch
        // alone.
        testsupport::LogCapture log;
        EnterMain();
        EXPECT_EQ(watcher.loads, std::vector<std::string>{c.loads});
        EXPECT_EQ(Data::GetNextLevelIndex(), c.nextAfter);
        EXPECT_EQ(Data::GetCurrentLevel(), c.loads);
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

TEST_F(LevelFlowTest, AStoredLevelThatCannotBePlayedIsClearedAndTheNextEntryPlayedInstead) {
    struct Case {
        const char* what;
        const char* current;
        const char* brokenEntry;  // a list entry whose scene file is taken away too
        std::vector<std::string> loads;
        const char* why;
        // Counts all errors of the launch: 2 where the scene file is missing or faulty, 1 where it
        // loads but lacks the Level root, 4 where the replacement fails as well.
        int errors;
    };
    const Case cases[] = {
        {"listed but without a file",
         "Stage-50",
         nullptr,
         {"Stage-3"},
         "Stage-50.scene.json: no such scene",
         2},
        {"without a level root",
         "Stage-Test-HeavyBall",
         nullptr,
         {"Stage-3"},
         "no root object named \"Level\"",
         1},
        {"a faulty file",
         "Stage-77",
         nullptr,
         {"Stage-3"},
         "Stage-77.scene.json: /objects/0/tag: unknown tag",
         2},
        {"and the next entry cannot be played either",
         "Stage-50",
         "Stage-3",
         {},
         "no other level to play",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        WriteLevel("Stage-3");
        // Replaces the good file from SetUp. The bad tag sits on the first object, hence
        // /objects/0/tag in the expected message.
        Write("scenes/Stage-77.scene.json", R"({"objects": [{"name": "Level", "tag": "Boss"}]})");
        // Earlier cases have already loaded Stage-3 with success, so this also needs the load to
        // notice that the file is gone. The null check matters because a std::string must not be
        // built from a null pointer.
        if (c.brokenEntry)
            fs::remove(_assets.Path() / "scenes" / (std::string(c.brokenEntry) + ".scene.json"));
        Data::SetClearCount(3);
        Data::SetNextLevelIndex(2);
        Data::SetCurrentLevel(c.current);
        watcher.loads.clear();
        const std::size_t attempts = Progress().size();
        testsupport::LogCapture log;
        EnterMain();
        EXPECT_EQ(watcher.loads, c.loads);
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_TRUE(log.Contains(std::string("GameManager: the level '") + c.current + "' cannot be played"));
        EXPECT_EQ(log.ErrorCount(), c.errors);
        // When nothing could be played the stored level must end up cleared; front() may not be
        // called on the empty list.
        EXPECT_EQ(Data::GetCurrentLevel(), c.loads.empty() ? "" : c.loads.front())
            << "what is stored can be played";
        EXPECT_EQ(Data::GetNextLevelIndex(), 2) << "progress is kept";
        EXPECT_EQ(engine::SceneManager::SceneCount(), 1) << "nothing of the failed load stays listed";
        // Holds even when two levels were tried, and when neither could be played.
        EXPECT_EQ(Progress().size(), attempts + 1) << "one attempt is reported";
    }
    // After the one error, the next launch plays on without a word.
    WriteLevel("Stage-3");
    testsupport::LogCapture log;
    watcher.loads.clear();
    Data::SetCurrentLevel("Stage-Test-HeavyBall");
    EnterMain();
    // The first launch logs the error and stores Stage-3 in place of the bad level; the second
    // finds Stage-3 stored and adds no error.
    EnterMain();
    EXPECT_EQ(watcher.loads, (std::vector<std::string>{"Stage-3", "Stage-3"}));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(LevelFlowTest, TheFlagsFollowTheClearCountAndTheLevelName) {
    struct Case {
        int clears;
        const char* level;
        bool tutorial, throwing, aim, reflect, bonus;
    };
    // The clear count picks the tutorial: 0 is throwing, 1 is aiming, 4 and 15 are reflecting, and
    // the tutorial flag is set whenever one of them is. The bonus flag comes from the name alone,
    // with a capital B, so the last row has both kinds at once.
    const Case cases[] = {
        {0, "Stage-1", true, true, false, false, false},
        {1, "Stage-2", true, false, true, false, false},
        {2, "Stage-3", false, false, false, false, false},
        {4, "Stage-5", true, false, false, true, false},
        {15, "Stage-16", true, false, false, true, false},
        {16, "Stage-17", false, false, false, false, false},
        {7, "Stage-Bonus3", false, false, false, false, true},
        {7, "Stage-13", false, false, false, false, false},
        {7, "Stage-bonus3", false, false, false, false, false},
        {1, "Stage-Bonus1", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clears) + " " + c.level);
        Data::SetClearCount(c.clears);
        Data::SetCurrentLevel(c.level);
        // No frame is run: adding the component must set the flags at once. They are static and
        // outlive each case, so a new manager also has to turn off what the one before it turned
        // on, as the third row does with aiming.
        engine::SceneObject::Create("Level").AddComponent<LevelManager>();
        EXPECT_EQ(LevelManager::IsTutorialLevel(), c.tutorial);
        EXPECT_EQ(LevelManager::IsThrowTutorial(), c.throwing);
        EXPECT_EQ(LevelManager::IsAimTutorial(), c.aim);
        EXPECT_EQ(LevelManager::IsReflectTutorial(), c.reflect);
        EXPECT_EQ(LevelManager::IsBonusLevel(), c.bonus);
    }
}

}  // namespace
