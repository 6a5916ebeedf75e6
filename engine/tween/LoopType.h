#pragma once

namespace engine {

/// How a looping tween starts its next round.
enum class LoopType {
    /// Every round plays from the start values to the end values.
    Restart,
    /// Rounds alternate: forwards, then backwards to the start values.
    Yoyo,
};

}  // namespace engine
