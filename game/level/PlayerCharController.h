#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The player's body between phases: placed on the level's spawn point when the level loads,
/// walked along the level's route to each next phase, and the one who announces the win after
/// the last phase.
class PlayerCharController : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Seconds after the start or a phase's end before the walk begins.
    static constexpr float WALK_DELAY = 0.4f;
    /// Seconds per unit of a leg (20 units per second), and the turn at the start of each leg.
    static constexpr float SECONDS_PER_UNIT = 0.05f;
    static constexpr float TURN_SECONDS = 0.3f;

    void OnTriggerEvent(GameEventType eventType) override;
    /// The walk through the current phase's route group.
    engine::Routine MoveNextPhasePos();
    /// Announces the win: PlayerReachGoal, then GameClear.
    void GameClear();
    /// Route groups of the loaded level (one per phase), or -1 before a level loads.
    int RouteGroupCount() const;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnLevelLoaded();

    engine::Ref<engine::Transform> _routeCheckPointsPerPhase;
};

}  // namespace game
