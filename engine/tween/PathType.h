#pragma once

namespace engine {

/// The curve a path tween draws through its waypoints.
enum class PathType {
    /// Straight segments between the waypoints.
    Linear,
    /// A smooth Catmull-Rom spline through every waypoint.
    CatmullRom,
};

}  // namespace engine
