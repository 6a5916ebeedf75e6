/*
 * Builds a curve through waypoints and walks it by distance. Build samples the segments into a
 * table of cumulative lengths, and PointAtLength searches that table for a distance and converts
 * it back to a segment and a parameter for PointOnSegment. The table and the points must come from
 * the same Build, since table positions are turned into segment numbers by _samplesPerSegment.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

void TweenPath::Build(const Vec3* points, std::size_t count, PathType type, bool closed, int resolution) {
    _type = type;
    _closed = closed && count >= 2;
    _points.assign(points, points + count);
    if (_closed && !(_points.back() == _points.front())) _points.push_back(_points.front());
    // Straight segments are measured exactly by their ends.
    _samplesPerSegment = type == PathType::Linear ? 1 : std::max(1, resolution);
    // The table holds one leading 0 and then _samplesPerSegment entries per segment: 3 segments of
    // 10 samples make 31 entries.
    _lengths.clear();
    _lengths.push_back(0.0f);
    int segments = SegmentCount();
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        Vec3 prev = _points[static_cast<std::size_t>(s)];
        for (int k = 1; k <= _samplesPerSegment; ++k) {
            Vec3 p = PointOnSegment(s, static_cast<float>(k) / static_cast<float>(_samplesPerSegment));
            total += Vec3::Distance(prev, p);
            _lengths.push_back(total);
            prev = p;
        }
    }
}

void TweenPath::Clear() {
    _points.clear();
    _lengths.clear();
}

Vec3 TweenPath::PointOnSegment(int segment, float u) const {
    const int n = static_cast<int>(_points.size());
    if (n == 0) return {};
    if (n == 1) return _points[0];
    segment = std::clamp(segment, 0, n - 2);
    const Vec3& p1 = _points[static_cast<std::size_t>(segment)];
    const Vec3& p2 = _points[static_cast<std::size_t>(segment + 1)];
    if (_type == PathType::Linear) return Vec3::LerpUnclamped(p1, p2, u);
    // Neighbours beyond the ends: a closed path wraps round (the last point repeats the first);
    // an open one mirrors its end segment so the curve leaves and arrives along it.
    Vec3 p0, p3;
    if (segment > 0)
        p0 = _points[static_cast<std::size_t>(segment - 1)];
    else
        p0 = _closed ? _points[static_cast<std::size_t>(n - 2)] : p1 * 2.0f - p2;
    if (segment + 2 < n)
        p3 = _points[static_cast<std::size_t>(segment + 2)];
    else
        p3 = _closed ? _points[1] : p2 * 2.0f - p1;
    float u2 = u * u, u3 = u2 * u;
    // The uniform Catmull-Rom polynomial: u = 0 gives p1 and u = 1 gives p2, so neighbouring
    // segments meet at the waypoints.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vec3 TweenPath::PointAtLength(float fraction) const {
    if (_points.empty()) return {};
    // A path without length has no distance to walk, so its first point stands for every fraction.
    if (_points.size() == 1 || Length() <= 0.0f) return _points.front();
    if (fraction >= 1.0f) return _points.back();
    fraction = std::max(fraction, 0.0f);
    float target = fraction * Length();
    // The first sample whose cumulative length reaches the target.
    auto it = std::lower_bound(_lengths.begin() + 1, _lengths.end(), target);
    if (it == _lengths.end()) return _points.back();
    std::size_t k = static_cast<std::size_t>(it - _lengths.begin());
    float a = _lengths[k - 1], b = _lengths[k];
    // Share of the way between the two samples: a target of 5 between lengths 4 and 6 gives 0.5.
    // Equal lengths give 0 and avoid dividing by zero.
    float local = b > a ? (target - a) / (b - a) : 0.0f;
    int sample = static_cast<int>(k - 1);
    int segment = sample / _samplesPerSegment;
    // With 10 samples per segment, k = 14 is sample 13: segment 1, and with local 0.5 a parameter
    // of (3 + 0.5) / 10 = 0.35.
    float u =
        (static_cast<float>(sample % _samplesPerSegment) + local) / static_cast<float>(_samplesPerSegment);
    return PointOnSegment(segment, u);
}

}  // namespace engine
