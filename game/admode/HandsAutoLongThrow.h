#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerHandAd;

/// The hands of the long-throw shot: the right hand holds a ball from the start and, shortly
/// after the level starts, throws it in a high arc at the far target.
class HandsAutoLongThrow : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Seconds between the start of the level and the throw.
    static constexpr float THROW_DELAY = 1.5f;
    /// The throw aims this far above the target (the hand adds its own lift on top).
    static constexpr float AIM_ABOVE_TARGET = 4.3f;
    /// A slow throw, so the ball climbs high on its way.
    static constexpr float THROW_POWER = 1.5f;

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine ThrowLong();

    engine::Ref<PlayerHandAd> _rightHand;
    engine::Ref<PlayerHandAd> _leftHand;
};

}  // namespace game
