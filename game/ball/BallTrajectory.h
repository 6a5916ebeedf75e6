#pragma once

#include <cstdint>

namespace game {

/// How a ball moves: `Homing` while it steers itself at a target every physics step.
enum class BallTrajectory : std::int32_t { Normal = 0, Homing = 1 };

}  // namespace game
