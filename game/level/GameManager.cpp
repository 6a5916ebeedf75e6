/*
 * Connects the stored progress with the level being played. Start lets PickLevel choose a name,
 * stores it and runs LoadLevel, which triggers LevelLoaded once the level's root is in the active
 * scene. Wins and losses come back through OnTriggerEvent: a win clears the stored level and
 * advances the next index, while a loss leaves both alone. Progress is read and written through
 * Data, since the object has no fields of its own.
 */
#include "game/level/GameManager.h"

#include "engine/assets/SceneList.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/SceneFade.h"
#include "game/core/InGameEvents.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"
#include "game/data/LevelNumber.h"
#include "game/level/LevelScene.h"
#include "game/level/PlenkManager.h"

namespace game {

namespace {

// Missing settings throw here, unlike an empty list, which PickLevel logs and answers with an
// empty name.
const std::vector<LevelSetting>& LevelList() {
    GameSetting* settings = GameSetting::Instance();
    if (!settings) throw std::runtime_error("GameSetting is not loaded: the main scene must hold it");
    return settings->Level().LevelSettings();
}

// Analytics must never change play: without the bridge the events are dropped, with an error.
PlenkManager* Analytics() {
    PlenkManager* plenk = PlenkManager::Instance();
    if (!plenk) engine::Log::Error("GameManager: no PlenkManager is loaded; the analytics event is dropped");
    return plenk;
}

}  // namespace

bool GameManager::IsLevelScene(std::string_view name) {
    return LevelScene::IsLevelName(name) && engine::SceneManager::List().BuildIndexOf(name) >= 0;
}

void GameManager::Awake() {
    InGameEvents::Subscribe(this);
}

void GameManager::OnDestroy() {
    InGameEvents::Dispose(this);
}

void GameManager::Start() {
    // This check has to come before SetCurrentLevel below: once a name is stored, a later Start
    // with no clears skips the level-up event for level 1.
    if (Data::GetCurrentLevel().empty() && Data::GetClearCount() == 0)
        if (PlenkManager* plenk = Analytics()) plenk->SendLevelUpEvent(1);
    if (PlenkManager* plenk = Analytics())
        plenk->SendLevelStartEvent(LevelNumber::ForClearCount(Data::GetClearCount()));
    std::string levelName = PickLevel();
    if (levelName.empty()) return;
    Data::SetCurrentLevel(levelName);
    StartRoutine(LoadLevel(std::move(levelName)));
}

std::string GameManager::PickLevel() {
    std::string current = Data::GetCurrentLevel();
    if (!current.empty()) {
        if (LevelScene::IsLevelName(current)) return current;
        // Never turn a stored name into a load it cannot be: pick from the list instead.
        engine::Log::Error("GameManager: the stored current level '" + current +
                           "' is not a level scene; picking the level at the stored next index instead");
        Data::SetCurrentLevel("");
    }
    const std::vector<LevelSetting>& levels = LevelList();
    if (levels.empty()) {
        engine::Log::Error("GameManager: the level list is empty; no level can be loaded");
        return {};
    }
    const int count = static_cast<int>(levels.size());
    int index = Data::GetNextLevelIndex();
    // In a list of 20 entries, a stored -1 becomes 0, and a stored 20 becomes REPLAY_START_INDEX
    // if that is below 20, otherwise 0.
    if (index < 0 || index >= count) {
        // Where a win past the end would have led: the replayed part of the list, else its start.
        int repaired = index >= count && count > LevelDatabase::REPLAY_START_INDEX
                           ? LevelDatabase::REPLAY_START_INDEX
                           : 0;
        engine::Log::Error("GameManager: the stored next level index " + std::to_string(index) +
                           " is outside the level list of " + std::to_string(count) + " entries; using " +
                           std::to_string(repaired));
        // The repair is stored as well as used, so the next pick starts from a valid index and a
        // win advances from there.
        Data::SetNextLevelIndex(repaired);
        index = repaired;
    }
    return levels[static_cast<std::size_t>(index)].Name;
}

// The name is taken by value because the coroutine still needs it after co_await, when a caller's
// string could be gone. Each pass of the loop tries one level; it ends on success or when
// PickLevel has nothing different to offer.
engine::Routine GameManager::LoadLevel(std::string levelName) {
    for (;;) {
        engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(levelName, true);
        engine::Scene* scene = co_await load;
        if (engine::SceneObject* root = scene ? LevelScene::FindRoot(*scene) : nullptr) {
            // The root must leave the loaded scene before that scene is unloaded, or it would go
            // with it. LevelLoaded comes last, so its listeners find the level already in the
            // active scene.
            engine::SceneManager::MoveObjectToScene(*root, engine::SceneManager::GetActiveScene());
            engine::SceneManager::UnloadSceneAsync(*scene);
            InGameEvents::Trigger(GameEventType::LevelLoaded);
            co_return;
        }
        // Whatever of it is listed (an empty scene, or one without its root) goes again.
        if (engine::Scene* listed = load.GetScene()) engine::SceneManager::UnloadSceneAsync(*listed);
        // The stored level is what failed; kept, it would stop play at every launch.
        Data::SetCurrentLevel("");
        std::string next = PickLevel();
        // Getting the failed name back would mean loading it again without end. If stored level A
        // fails and the next index points to B, B is tried; if B fails too, PickLevel returns B
        // again and the routine stops.
        const bool retry = !next.empty() && next != levelName;
        engine::Log::Error(
            "GameManager: the level '" + levelName + "' cannot be played (" +
            (scene ? "its scene has no root object named \"Level\"" : "its scene did not load") +
            (retry ? "); playing '" + next + "', the level at the stored next index, instead"
                   : "); no other level to play"));
        if (!retry) co_return;
        Data::SetCurrentLevel(next);
        levelName = std::move(next);
    }
}

void GameManager::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::GameClear) GameClear();
    if (eventType == GameEventType::PlayerDeath) GameOver();
}

// The clear count goes up before the level-up event is built, so the event carries the number of
// the level now reached. Clearing the stored name makes the next PickLevel use the advanced index
// rather than the level just won.
void GameManager::GameClear() {
    Data::IncrementClearCount();
    if (PlenkManager* plenk = Analytics()) {
        plenk->SendLevelCompleteEvent();
        plenk->SendLevelUpEvent(LevelNumber::ForClearCount(Data::GetClearCount()));
    }
    Data::SetCurrentLevel("");
    Data::IncrementNextLevelIndex();
    // With 20 levels, winning at index 19 stores 20, which is past the end and is replaced by the
    // replay start. If the list is too short for that index, PickLevel repairs it to 0.
    if (IsReachedMaxLevel()) Data::SetNextLevelIndex(LevelDatabase::REPLAY_START_INDEX);
}

void GameManager::GameOver() {
    if (PlenkManager* plenk = Analytics()) plenk->SendLevelFailedEvent();
}

bool GameManager::IsReachedMaxLevel() {
    return Data::GetNextLevelIndex() >= static_cast<int>(LevelList().size());
}

void GameManager::ReloadMainScene() {
    engine::SceneFade::Start(MAIN_SCENE, RELOAD_FADE_SECONDS);
}

void GameManager::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<GameManager>("GameManager");
}

CATCHBACK_REGISTER_TYPE(GameManager);

}  // namespace game
