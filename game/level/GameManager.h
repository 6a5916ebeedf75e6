#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The level controller of the main scene: on each entry into "Main" it picks the level from
/// the stored progress, loads its scene beside the main scene, moves the level's root "Level"
/// in and announces LevelLoaded; a win advances the stored progress, a loss keeps it, and both
/// are reported to analytics.
class GameManager : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// The stored current level when set, else the level list's entry at the stored next index.
    /// A stored value that cannot be played is logged and replaced by a playable one.
    std::string PickLevel();
    /// Loads `levelName` additively, moves its root "Level" into the main scene, unloads the
    /// rest and triggers LevelLoaded. A level that cannot be played (no file, a faulty file, no
    /// level root, not loadable at all) is logged, the stored current level is cleared and the
    /// entry at the stored next index is played instead, so a player is never stranded.
    engine::Routine LoadLevel(std::string levelName);
    /// Stores a win and reports it.
    void GameClear();
    /// Reports a loss (nothing is stored, so the retry replays the level).
    void GameOver();
    void OnTriggerEvent(GameEventType eventType) override;

    /// Whether a scene is a level: in the scene list and not the launch, main or a menu scene.
    static bool IsLevelScene(std::string_view name);
    /// Whether the stored next level index is at or past the end of the level list.
    static bool IsReachedMaxLevel();
    /// Enters the main scene again (next level, retry, reload) through the scene fade.
    static void ReloadMainScene();
    /// How long the fade of ReloadMainScene takes each way.
    static constexpr float RELOAD_FADE_SECONDS = 0.2f;
    /// Name of the main scene.
    static constexpr const char* MAIN_SCENE = "Main";

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
