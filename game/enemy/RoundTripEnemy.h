#pragma once

#include "engine/runtime/Routine.h"
#include "game/enemy/RouteThrowerEnemy.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

/// An enemy that walks its route back and forth between throws: out to the last point, back to
/// where it started, out again. A hit stops it on the spot, turns it to the player, and it starts
/// over a second later.
class RoundTripEnemy : public RouteThrowerEnemy {
  public:
    /// Seconds after a hit until the attack starts over.
    static constexpr float RESTART_DELAY = 1.0f;

    void OnHitBall() override;
    /// One move to the next point, out or back.
    engine::Routine MoveNextCheckPoint() override;

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    bool _isReturnTrip = false;
};

}  // namespace game
