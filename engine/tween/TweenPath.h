#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/tween/PathType.h"

namespace engine {

/// A curve through waypoints, walked at constant speed through a table of arc lengths.
/// Building it reuses its storage, so a path rebuilt with no more points allocates nothing.
class TweenPath {
  public:
    /// Builds the curve through `count` points in order. A closed path runs on from the last point
    /// back to the first. `resolution` is the number of samples per segment in the length table
    /// (and so how closely a Catmull-Rom path keeps a constant speed); at least 1.
    void Build(const Vec3* points, std::size_t count, PathType type, bool closed, int resolution);
    /// Forgets the points (keeps the storage).
    void Clear();

    /// The point at `fraction` (clamped to [0, 1]) of the path's length from its start.
    Vec3 PointAtLength(float fraction) const;
    /// The point at parameter u (0..1) of segment `segment`, without the length table.
    Vec3 PointOnSegment(int segment, float u) const;
    /// Length of the whole path as measured by the table.
    float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
    /// Number of segments (one fewer than the points of an open path).
    int SegmentCount() const { return _points.size() < 2 ? 0 : static_cast<int>(_points.size()) - 1; }

  private:
    std::vector<Vec3> _points;    // the closing point repeated at the end of a closed path
    std::vector<float> _lengths;  // cumulative length at each table sample, first 0
    PathType _type = PathType::Linear;
    bool _closed = false;
    int _samplesPerSegment = 1;
};

}  // namespace engine
