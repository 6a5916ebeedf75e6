/*
 * Runs a level as a series of phases, each one a child group of _enemiesPerPhase. A press once the
 * player has spawned triggers LevelStart and starts the current phase; after that,
 * TouchedPhaseStartTrigger starts a phase. A polling routine begun in Start ends the phase when
 * its group has no active child left. The phase index and the tutorial and bonus flags are static,
 * so other classes read them without an instance, and Awake sets them afresh for each level.
 */
#include "game/level/LevelManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/InGameEvents.h"
#include "game/core/SceneName.h"
#include "game/core/TransformExtensions.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/PlacedBallCannon.h"
#include "game/input/InputManager.h"

namespace game {

void LevelManager::Awake() {
    _nowPhaseIndex = 0;
    SetIsBonusLevel(SceneName::IsBonusLevel(Data::GetCurrentLevel()));
    const int clears = Data::GetClearCount();
    // Each kind of tutorial is a subset of this flag: a clear count of 15 sets the tutorial and
    // reflect flags, while a count of 2 leaves all four false.
    SetIsTutorialLevel(clears == 0 || clears == 1 || clears == 4 || clears == 15);
    SetIsThrowTutorial(_isTutorialLevel && clears == 0);
    SetIsAimTutorial(_isTutorialLevel && clears == 1);
    SetIsReflectTutorial(_isTutorialLevel && (clears == 4 || clears == 15));
    InGameEvents::Subscribe(this);
}

void LevelManager::OnDestroy() {
    InGameEvents::Dispose(this);
}

void LevelManager::Start() {
    StartRoutine(CheckIfPhaseEnded());
}

void LevelManager::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerSpawned) _isPlayerSpawned = true;
    if (eventType == GameEventType::PlayerDeath) _isPlayerDead = true;
    if (eventType == GameEventType::TouchedPhaseStartTrigger) StartPhase();
}

int LevelManager::PhaseCount() const {
    engine::SceneObject* phases = _enemiesPerPhase.Get();
    // A missing object counts as zero phases. CheckIfPhaseEnded and PopEnemy rely on this: they
    // use _enemiesPerPhase without a null check only after this count has admitted their index.
    return phases ? phases->GetTransform().ChildCount() : 0;
}

engine::Routine LevelManager::CheckIfPhaseEnded() {
    for (;;) {
        // A phase index past the groups means nothing ends any more.
        if (!_isPlayerDead && PhaseCount() >= _nowPhaseIndex + 1) {
            engine::Transform* group = _enemiesPerPhase->GetTransform().GetChild(_nowPhaseIndex);
            if (TransformExtensions::GetActiveChildCount(*group) == 0) EndPhase();
        }
        co_await engine::WaitForSeconds(PHASE_CHECK_PERIOD);
    }
}

void LevelManager::StartPhase() {
    PopEnemy(_nowPhaseIndex);
    InGameEvents::Trigger(GameEventType::PhaseStarted);
}

void LevelManager::PopEnemy(int phaseIndex) {
    if (phaseIndex < 0 || phaseIndex >= PhaseCount()) return;
    engine::Transform* group = _enemiesPerPhase->GetTransform().GetChild(phaseIndex);
    // SetParent below takes cannons out of the group during this loop, so the list walked here
    // must not be a live view of the group's children.
    for (engine::Transform* member : TransformExtensions::GetActiveChilds(*group)) {
        engine::SceneObject& object = member->GetSceneObject();
        if (EnemyCore* core = object.GetComponentInChildren<EnemyCore>()) core->StartAction();
        if (PlacedBallCannon* cannon = object.GetComponent<PlacedBallCannon>()) {
            cannon->ShootingRoutine() = cannon->StartRoutine(cannon->StartShooting());
            // Out of the group, so a cannon never holds up the phase's end.
            member->SetParent(nullptr, true);
            _ballCannonsInCurrentPhase.emplace_back(cannon);
        }
    }
}

void LevelManager::EndPhase() {
    for (auto& ref : _ballCannonsInCurrentPhase)
        if (PlacedBallCannon* cannon = ref.Get()) cannon->StopRoutine(cannon->ShootingRoutine());
    _ballCannonsInCurrentPhase.clear();
    // The index moves on before PhaseEnded goes out, because PlayerCharController reads it in its
    // handler to choose the next route or to declare the win.
    _nowPhaseIndex += 1;
    InGameEvents::Trigger(GameEventType::PhaseEnded);
}

void LevelManager::Update() {
    // The only way a level starts: the first frame with the player at the spawn point and a touch
    // down that did not begin on a window control (a touch before the spawn counts once it is).
    if (_gameStarted || !_isPlayerSpawned) return;
    InputManager* input = InputManager::Instance();
    if (!input || !input->IsPressed() || input->PressedOnGui()) return;
    _gameStarted = true;
    InGameEvents::Trigger(GameEventType::LevelStart);
    StartPhase();
}

void LevelManager::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<LevelManager>("LevelManager")
        .Field("_enemiesPerPhase", &LevelManager::_enemiesPerPhase);
}

CATCHBACK_REGISTER_TYPE(LevelManager);

}  // namespace game
