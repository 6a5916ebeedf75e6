#pragma once

#include <string>
#include <vector>

#include "engine/anim/KeyInterpolation.h"
#include "engine/anim/RotationKey.h"
#include "engine/anim/Vec3Key.h"

namespace engine {

/// The keys of one animated transform: local position, rotation and scale, each optional.
struct ClipCurve {
    /// The transform, as a path of child names from the animator's object ("" for the object).
    std::string Path;
    /// Local position keys, times strictly increasing.
    std::vector<Vec3Key> Position;
    /// Local rotation keys, times strictly increasing; interpolated the shortest way.
    std::vector<RotationKey> Rotation;
    /// Local scale keys, times strictly increasing.
    std::vector<Vec3Key> Scale;
    /// How values move between keys.
    KeyInterpolation Interpolation = KeyInterpolation::Linear;
};

}  // namespace engine
