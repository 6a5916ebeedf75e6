#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/player/IPlayerAbility.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerHand;

/// Makes every caught ball speedy: twice the throw and homing speed, with a windy aura.
class SpeedyAbility : public engine::Behaviour,
                      public IPlayerAbility,
                      public IEventSubscribable<GameEventType> {
  public:
    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<PlayerHand> _rightHand;
    bool _enabled = false;
};

}  // namespace game
