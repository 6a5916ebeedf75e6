#pragma once

#include "game/player/CaughtBallAbility.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Grows every caught ball to two and a half times its size with a pop (the hand then shows no
/// catch sparkle).
class BigBallAbility : public CaughtBallAbility {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void ApplyTo(Ball& ball) override;
};

}  // namespace game
