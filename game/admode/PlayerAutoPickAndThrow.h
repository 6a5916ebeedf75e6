#pragma once

#include "engine/math/Vec3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class HandsAutoPickAndThrow;

/// The scripted player of the pick-and-throw shot, on the player's root: once the level starts
/// the player turns to the ball rack, the hand takes the ball, the player turns to the standing
/// enemy and throws at it.
class PlayerAutoPickAndThrow : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Seconds of the shot: the wait before it begins, the turns and the pauses after them.
    static constexpr float OPENING_WAIT = 4.0f;
    static constexpr float TURN_TO_RACK_SECONDS = 0.7f;
    static constexpr float AFTER_TURN_TO_RACK = 0.5f;
    static constexpr float AFTER_PICK = 1.0f;
    static constexpr float TURN_TO_ENEMY_SECONDS = 0.8f;
    static constexpr float AFTER_TURN_TO_ENEMY = 1.0f;
    /// The throw aims this far above the enemy's feet.
    static constexpr float AIM_ABOVE_ENEMY = 0.3f;

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine PlayShot();
    void TurnTowards(const engine::Vec3& point, float seconds);

    engine::Ref<HandsAutoPickAndThrow> _hands;
};

}  // namespace game
