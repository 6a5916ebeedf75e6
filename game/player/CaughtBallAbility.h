#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/player/IPlayerAbility.h"

namespace game {

class Ball;
class PlayerHand;

/// An ability that changes every ball the right hand catches, while it is enabled. A kind says
/// what it does to the ball.
class CaughtBallAbility : public engine::Behaviour,
                          public IPlayerAbility,
                          public IEventSubscribable<GameEventType> {
  public:
    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void OnTriggerEvent(GameEventType eventType) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    /// What the ability does to a ball just caught.
    virtual void ApplyTo(Ball& ball) = 0;

    /// The editor-set field of every such ability (where it is registered PlayerHand must be
    /// complete).
    template <class T>
    static engine::TypeBuilder<T>& HandField(engine::TypeBuilder<T>& type) {
        return type.Field("_rightHand", &CaughtBallAbility::_rightHand);
    }

  private:
    engine::Ref<PlayerHand> _rightHand;
    bool _enabled = false;
};

}  // namespace game
