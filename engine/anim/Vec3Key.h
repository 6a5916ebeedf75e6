#pragma once

#include "engine/math/Vec3.h"

namespace engine {

/// A keyframe of a local position or scale.
struct Vec3Key {
    /// Seconds from the clip's start.
    float Time = 0.0f;
    /// The value at that time.
    Vec3 Value;
};

}  // namespace engine
