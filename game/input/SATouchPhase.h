#pragma once

#include <cstdint>

namespace game {

/// Phase of the tracked touch in a frame; 0 to 4 are the platform's touch phases.
enum class SATouchPhase : std::int32_t {
    None = -1,
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4
};

}  // namespace game
