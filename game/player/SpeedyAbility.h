#pragma once

#include "game/player/CaughtBallAbility.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Makes every caught ball speedy: twice the throw and homing speed, with a windy aura.
class SpeedyAbility : public CaughtBallAbility {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void ApplyTo(Ball& ball) override;
};

}  // namespace game
