#pragma once

#include <memory>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

class PairFilter;

/// Keeps fast bodies from passing through thin things between two steps: after a step, every
/// dynamic body that moved farther than its sweep threshold is swept from where the step began to
/// where it ended, each solid part as a sphere a little smaller than the part, and put back where
/// the first part would have hit something it collides with. Its velocity is left alone, so the
/// contact of the next step stops or bounces it as any other.
class BodySweeper {
  public:
    /// Sweeps through this world, judging hits with the pair filter.
    BodySweeper(btCollisionWorld& world, const PairFilter& filter) : _world(world), _filter(filter) {}

    /// Run right after the world stepped; `stepStart` of every dynamic body is where it began.
    void Sweep(const std::vector<std::unique_ptr<BodyState>>& bodies);

  private:
    // Sweeps every part of the body against one object, or through the whole world (nullptr).
    void SweepParts(BodyState& b, btCollisionObject* other);

    btCollisionWorld& _world;
    const PairFilter& _filter;
    std::vector<BodyState*> _fast;
};

}  // namespace engine
