#pragma once

#include <vector>

#include "engine/math/Quat.h"

namespace engine {

/// A keyframe of a local rotation, written as Euler degrees (Value) or as a quaternion
/// [x, y, z, w] (Quaternion, which wins when given).
struct RotationKey {
    /// Seconds from the clip's start.
    float Time = 0.0f;
    /// The rotation (in data: Euler degrees [x, y, z]).
    Quat Value;
    /// The rotation as [x, y, z, w], normalised when the clip is made; empty when not used.
    std::vector<float> Quaternion;
};

}  // namespace engine
