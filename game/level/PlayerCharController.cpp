/*
 * Places the player at the level's spawn point and walks it along one group of route points per
 * phase. LevelLoaded sets the position and the routes and triggers PlayerSpawned; LevelStart and
 * each PhaseEnded then start a walk along the group at LevelManager's phase index, until that
 * index equals the number of groups and the level is won. The walk is one tween sequence, built in
 * full before it plays.
 */
#include "game/level/PlayerCharController.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/level/LevelManager.h"
#include "game/level/RouteCheckPoint.h"

namespace game {

void PlayerCharController::Awake() {
    InGameEvents::Subscribe(this);
}

void PlayerCharController::OnDestroy() {
    InGameEvents::Dispose(this);
}

int PlayerCharController::RouteGroupCount() const {
    engine::Transform* routes = _routeCheckPointsPerPhase.Get();
    // A phase index is never negative, so -1 for missing routes cannot match it and be taken for a
    // win.
    return routes ? routes->ChildCount() : -1;
}

void PlayerCharController::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::LevelLoaded:
            OnLevelLoaded();
            break;
        case GameEventType::LevelStart:
            StartRoutine(MoveNextPhasePos());
            break;
        case GameEventType::PhaseEnded:
            // LevelManager has already raised the index when this event arrives. With 3 route
            // groups, the walks use indices 0, 1 and 2, and the PhaseEnded that comes with index 3
            // clears the level.
            if (LevelManager::NowPhaseIndex() == RouteGroupCount())
                GameClear();
            else
                StartRoutine(MoveNextPhasePos());
            break;
        default:
            break;
    }
}

void PlayerCharController::OnLevelLoaded() {
    engine::SceneObject* spawn = engine::SceneObject::FindWithTag(TagName::PLAYER_SPAWN_POINT);
    engine::SceneObject* routes = engine::SceneObject::FindWithTag(TagName::ROUTE_CHECK_POINTS);
    if (!spawn || !routes) {
        // The level cannot start without them; it stays on its first screen with the error said.
        engine::Log::Error(std::string("PlayerCharController: the level has no object tagged \"") +
                           std::string(!spawn ? TagName::PLAYER_SPAWN_POINT : TagName::ROUTE_CHECK_POINTS) +
                           "\"; the level cannot start");
        return;
    }
    GetTransform().SetPosition(spawn->GetTransform().Position());
    _routeCheckPointsPerPhase = &routes->GetTransform();
    // Triggered last because it allows LevelManager to start the level, and the walk that follows
    // needs the position and routes set above.
    InGameEvents::Trigger(GameEventType::PlayerSpawned);
}

void PlayerCharController::GameClear() {
    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    InGameEvents::Trigger(GameEventType::GameClear);
}

engine::Routine PlayerCharController::MoveNextPhasePos() {
    co_await engine::WaitForSeconds(WALK_DELAY);
    engine::Transform* routes = _routeCheckPointsPerPhase.Get();
    // Read after the wait, so the walk uses the phase that is current when it begins; an index
    // without a group means no walk.
    const int index = LevelManager::NowPhaseIndex();
    if (!routes || index < 0 || index >= routes->ChildCount()) co_return;
    engine::Transform& group = *routes->GetChild(index);
    engine::Transform& self = GetTransform();
    engine::Sequence walk = engine::Tweens::Sequence(self);
    // Holds the end of the previous leg. The player has not moved yet while the sequence is built,
    // so its own position would be right for the first leg only.
    engine::Vec3 from = self.Position();
    for (engine::Transform* point : group.Children()) {
        const engine::Vec3 to = point->Position();
        const float d = engine::Vec3::Distance(from, to);
        // Turn about the vertical axis only, as the enemies do.
        engine::Quat look = engine::Quat::LookRotation(to - from, engine::Vec3::Up());
        const engine::Quat current = self.Rotation();
        look.x = current.x;
        look.z = current.z;
        // Append opens a new step and the move or jump joins it, so the player turns while already
        // on the way to the point.
        walk.Append(engine::Tweens::Rotate(self, look.EulerAngles(), TURN_SECONDS, engine::RotateMode::Fast)
                        .SetEase(engine::Ease::Linear));
        // Time grows with distance, which keeps the speed equal on long and short legs: at 0.2 s
        // per unit, 5 units would take 1 s. Jumps use the same duration.
        const float seconds = d * SECONDS_PER_UNIT;
        auto* marker = point->GetSceneObject().GetComponent<RouteCheckPoint>();
        // A point without a RouteCheckPoint is simply walked to.
        if (marker && marker->ShouldJump)
            walk.Join(
                engine::Tweens::Jump(self, to, marker->JumpPower, 1, seconds).SetEase(engine::Ease::Linear));
        else
            walk.Join(engine::Tweens::Move(self, to, seconds).SetEase(engine::Ease::Linear));
        from = to;
    }
}

void PlayerCharController::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerCharController>("PlayerCharController");
}

CATCHBACK_REGISTER_TYPE(PlayerCharController);

}  // namespace game
