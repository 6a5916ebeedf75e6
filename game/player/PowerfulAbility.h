#pragma once

#include "game/player/CaughtBallAbility.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Makes every caught ball heavy at once, with a lightning aura: it ploughs through enemies and
/// can lock several targets.
class PowerfulAbility : public CaughtBallAbility {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void ApplyTo(Ball& ball) override;
};

}  // namespace game
