#pragma once

#include <cstdint>

namespace engine {

/// Where a touch is in its life during one frame. Began, Ended and Canceled each last exactly one
/// frame; in between a touch is Moved in frames where it moved and Stationary in the others.
enum class TouchPhase : std::int32_t {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    /// The system took the touch away (focus lost, the app sent to the background).
    Canceled = 4,
};

}  // namespace engine
