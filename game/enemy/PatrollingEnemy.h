#pragma once

#include "engine/runtime/Routine.h"
#include "game/enemy/RouteThrowerEnemy.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

/// An enemy that walks its route as a loop between throws: first point, second, ..., last, back
/// to where it started, first again. A hit only makes it flinch (not while it throws); it keeps
/// going.
class PatrollingEnemy : public RouteThrowerEnemy {
  public:
    void OnHitBall() override;
    /// One move to the next point of the loop.
    engine::Routine MoveNextCheckPoint() override;

    static void RegisterType(engine::TypeRegistry& registry);
};

}  // namespace game
