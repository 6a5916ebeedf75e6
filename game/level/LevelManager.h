#pragma once

#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class SceneObject;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlacedBallCannon;

/// The level's manager, on the level scene's root object "Level". When it is created it sets
/// the per-level flags that the hands, windows, enemies and tutorials read (they keep their
/// values until the next level manager is created). It starts the level on the first touch that
/// is not on a window control, starts each phase's enemies and cannons, and ends a phase within
/// 0.1 s of its group having no active child left.
class LevelManager : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Seconds of game time between two looks at whether the phase is over.
    static constexpr float PHASE_CHECK_PERIOD = 0.1f;

    /// The phase being played (0 when a level manager is created).
    static int NowPhaseIndex() { return _nowPhaseIndex; }

    /// The 1st, 2nd, 5th or 16th level played (clear count 0, 1, 4 or 15).
    static bool IsTutorialLevel() { return _isTutorialLevel; }
    /// The throw tutorial (clear count 0).
    static bool IsThrowTutorial() { return _isThrowTutorial; }
    /// The aim tutorial (clear count 1).
    static bool IsAimTutorial() { return _isAimTutorial; }
    /// A reflect tutorial (clear count 4 or 15).
    static bool IsReflectTutorial() { return _isReflectTutorial; }
    /// The stored current level's name contains "Bonus".
    static bool IsBonusLevel() { return _isBonusLevel; }

    /// Starts the current phase: its enemies and cannons, then PhaseStarted.
    void StartPhase();
    /// Starts every active member of the phase group `phaseIndex`.
    void PopEnemy(int phaseIndex);
    /// Stops the phase's cannons, moves on to the next phase and announces PhaseEnded.
    void EndPhase();
    /// Number of phase groups.
    int PhaseCount() const;
    bool GameStarted() const { return _gameStarted; }

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine CheckIfPhaseEnded();

    engine::Ref<engine::SceneObject> _enemiesPerPhase;
    std::vector<engine::Ref<PlacedBallCannon>> _ballCannonsInCurrentPhase;
    bool _gameStarted = false;
    bool _isPlayerSpawned = false;
    bool _isPlayerDead = false;

    static inline int _nowPhaseIndex = 0;
    static void SetIsTutorialLevel(bool value) { _isTutorialLevel = value; }
    static void SetIsThrowTutorial(bool value) { _isThrowTutorial = value; }
    static void SetIsAimTutorial(bool value) { _isAimTutorial = value; }
    static void SetIsReflectTutorial(bool value) { _isReflectTutorial = value; }
    static void SetIsBonusLevel(bool value) { _isBonusLevel = value; }

    static inline bool _isTutorialLevel = false;
    static inline bool _isThrowTutorial = false;
    static inline bool _isAimTutorial = false;
    static inline bool _isReflectTutorial = false;
    static inline bool _isBonusLevel = false;
};

}  // namespace game
