#pragma once

#include <cstdint>

#include "engine/input/TouchPhase.h"
#include "engine/math/Vec2.h"

namespace engine {

/// One finger on the screen during one frame.
struct Touch {
    /// The touch's number: the first finger down is 0, a second one 1. A finger keeps its number
    /// for its whole touch; a new finger takes the lowest free number.
    int index = 0;
    /// The platform's id of the finger (unique while it is down).
    std::int64_t fingerId = 0;
    /// Pixels from the bottom left of the screen.
    Vec2 position{};
    /// Movement since the previous frame (zero in the frame it began).
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
