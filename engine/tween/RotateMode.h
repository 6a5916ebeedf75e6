#pragma once

namespace engine {

/// How a rotation tween gets from its start to its end.
enum class RotateMode {
    /// The shortest way between the two orientations (spherical interpolation).
    Fast,
    /// Interpolates the Euler angles themselves, so a change of 360 degrees is a full turn.
    FullTurn,
};

}  // namespace engine
