/*
 * Turns the keys of an animation clip into tracks that are quick to sample, checks the authored
 * data and answers what a curve's value is at a given time. SetCurves keeps the curves as given
 * and builds one track per curve at the same index, with times and values in separate arrays and
 * the trigonometry of each rotation pair worked out in advance. Validate reads the authored
 * curves, not the tracks, and throws a fault naming the offending field. For playback, LocalTime
 * maps running time into the clip, Channels tells which channels have keys, and the Sample methods
 * read the tracks. Sampling relies on the strictly increasing key times that Validate demands.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// "" (the animator's own object) or names joined by single slashes.
bool IsChildPath(const std::string& path) {
    // "Body/Arm" passes; "/Body", "Body/" and "Body//Arm" do not, as each contains an empty name.
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

// Formats a time for error messages without the six decimals of to_string: 1.5 becomes "1.5 s" and
// 10 becomes "10 s". The decimal point stops the trimming, so the zero of 10 survives.
std::string Seconds(float t) {
    std::string s = std::to_string(t);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s + " s";
}

/// Keys of one channel: times inside [0, length] and strictly increasing.
template <class Key>
void CheckTimes(const std::vector<Key>& keys, float length, const std::string& at) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const float t = keys[k].Time;
        const std::string path = at + "/" + std::to_string(k) + "/Time";
        // Tested first because NaN compares false with everything and would slip through the range
        // and order checks below.
        if (!std::isfinite(t)) throw Resource::FieldFault(path, "the key time is not a number");
        if (t < 0.0f || t > length)
            throw Resource::FieldFault(
                path, "the key at " + Seconds(t) + " lies outside the clip (0 to " + Seconds(length) + ")");
        // Equal times are refused as well, since Segment divides by the gap between two keys.
        if (k > 0 && t <= keys[k - 1].Time)
            throw Resource::FieldFault(path, "the key at " + Seconds(t) +
                                                 " does not come after the one before it (" +
                                                 Seconds(keys[k - 1].Time) + ")");
    }
}

/// The key segment holding t, and how far into it t lies (eased for cubic curves). The caller
/// has handled t outside the keys.
std::size_t Segment(const std::vector<float>& times, float t, bool cubic, float& u) {
    // Finds the first key after t and steps back one. With keys at 0, 1 and 3 and t = 2 this gives
    // segment 1 and u = 0.5. Cubic easing then bends u, so 0.25 becomes about 0.16, while 0, 0.5
    // and 1 stay put.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    std::size_t i = static_cast<std::size_t>(it - times.begin()) - 1;
    u = (t - times[i]) / (times[i + 1] - times[i]);
    if (cubic) u = u * u * (3.0f - 2.0f * u);
    return i;
}

// Holds the first value before the keys and the last value after them. A single key is caught by
// these two tests for every time, so Segment can count on a following key. A channel without keys
// gives a default T, which is why Channels exists to ask first.
template <class T, class Mix>
T Sample(const std::vector<float>& times, const std::vector<T>& values, float t, bool cubic, Mix mix) {
    if (values.empty()) return T{};
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    float u;
    std::size_t i = Segment(times, t, cubic, u);
    return mix(values[i], values[i + 1], u);
}

// Normalised in both forms because the angles computed from dot products in SetCurves hold only
// for unit quaternions.
Quat KeyRotation(const RotationKey& key) {
    const auto& q = key.Quaternion;
    if (q.size() == 4) return Quat(q[0], q[1], q[2], q[3]).Normalized();
    return key.Value.Normalized();
}

}  // namespace

void AnimationClip::SetCurves(const std::vector<ClipCurve>& curves) {
    _curves = curves;
    // Fresh tracks drop the keys of an earlier call; the loops below only append.
    _tracks.assign(_curves.size(), Track{});
    for (std::size_t i = 0; i < _curves.size(); ++i) {
        const ClipCurve& c = _curves[i];
        Track& t = _tracks[i];
        t.cubic = c.Interpolation == KeyInterpolation::Cubic;
        for (const Vec3Key& k : c.Position) {
            t.positionTimes.push_back(k.Time);
            t.positions.push_back(k.Value);
        }
        for (const RotationKey& k : c.Rotation) {
            Quat q = KeyRotation(k);
            // q and -q are one rotation; keeping neighbours on one side makes each pair turn the
            // shortest way without a test per sample.
            if (!t.rotations.empty() && Quat::Dot(t.rotations.back(), q) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
            t.rotationTimes.push_back(k.Time);
            t.rotations.push_back(q);
        }
        for (std::size_t k = 0; k + 1 < t.rotations.size(); ++k) {
            const float cosine = Quat::Dot(t.rotations[k], t.rotations[k + 1]);
            // Pairs closer than this cosine get angle 0, which marks them for plain interpolation
            // in SampleRotation, as dividing by a tiny sine would be inaccurate. A 90 degree turn
            // has cosine 0.707, so it stores angle 0.785 and inverse sine 1.414.
            const float angle = cosine < 0.9999f ? std::acos(std::min(cosine, 1.0f)) : 0.0f;
            t.rotationAngles.push_back(angle);
            t.rotationInverseSines.push_back(angle > 0.0f ? 1.0f / std::sin(angle) : 0.0f);
        }
        for (const Vec3Key& k : c.Scale) {
            t.scaleTimes.push_back(k.Time);
            t.scales.push_back(k.Value);
        }
    }
}

// Stops at the first fault found. The path in the fault counts from the clip's root, such as
// /_curves/2/Position/0/Time.
void AnimationClip::Validate() const {
    if (!std::isfinite(_length) || _length <= 0.0f)
        throw FieldFault("/_length", "the length must be more than 0 seconds");
    for (std::size_t i = 0; i < _curves.size(); ++i) {
        const ClipCurve& c = _curves[i];
        const std::string at = "/_curves/" + std::to_string(i);
        if (!IsChildPath(c.Path))
            throw FieldFault(at + "/Path", "'" + c.Path + "' is not a path of child names");
        // Compares only with earlier curves, so the later of two duplicates is reported and the
        // message points to the first.
        for (std::size_t j = 0; j < i; ++j)
            if (_curves[j].Path == c.Path)
                throw FieldFault(at + "/Path",
                                 "'" + c.Path + "' already has a curve (/_curves/" + std::to_string(j) + ")");
        CheckTimes(c.Position, _length, at + "/Position");
        CheckTimes(c.Rotation, _length, at + "/Rotation");
        CheckTimes(c.Scale, _length, at + "/Scale");
        for (std::size_t k = 0; k < c.Position.size(); ++k)
            if (!Finite(c.Position[k].Value))
                throw FieldFault(at + "/Position/" + std::to_string(k) + "/Value", "not a number");
        for (std::size_t k = 0; k < c.Scale.size(); ++k)
            if (!Finite(c.Scale[k].Value))
                throw FieldFault(at + "/Scale/" + std::to_string(k) + "/Value", "not a number");
        for (std::size_t k = 0; k < c.Rotation.size(); ++k) {
            const auto& q = c.Rotation[k].Quaternion;
            const std::string qpath = at + "/Rotation/" + std::to_string(k) + "/Quaternion";
            // No quaternion is valid: the key then uses Value.
            if (q.empty()) continue;
            if (q.size() != 4) throw FieldFault(qpath, "expected [x, y, z, w]");
            float norm = 0.0f;
            for (float f : q) {
                if (!std::isfinite(f)) throw FieldFault(qpath, "not a number");
                norm += f * f;
            }
            // Such a quaternion has no direction to normalise. The norm here is the squared
            // length, so the limit is a length of one millionth.
            if (norm < 1e-12f) throw FieldFault(qpath, "a zero quaternion is no rotation");
        }
    }
}

// With a length of 2 s, time 5 gives 1 when looping and 2 otherwise; a looping clip at exactly 4
// is back at 0. Times before the start give 0 rather than wrapping backwards.
float AnimationClip::LocalTime(double time) const {
    if (_length <= 0.0f || time <= 0.0) return 0.0f;
    if (!_loop) return time >= _length ? _length : static_cast<float>(time);
    double wrapped = std::fmod(time, static_cast<double>(_length));
    return static_cast<float>(wrapped);
}

// An index past the last curve has no channels. The Sample methods do not check theirs, so it must
// be in range there.
std::uint8_t AnimationClip::Channels(std::size_t curve) const {
    if (curve >= _tracks.size()) return 0;
    const Track& t = _tracks[curve];
    return static_cast<std::uint8_t>((t.positions.empty() ? 0 : POSITION) |
                                     (t.rotations.empty() ? 0 : ROTATION) | (t.scales.empty() ? 0 : SCALE));
}

Vec3 AnimationClip::SamplePosition(std::size_t curve, float time) const {
    const Track& t = _tracks[curve];
    // The unclamped mix is enough, as Sample only calls it for times between two keys, where u
    // stays within 0 to 1.
    return Sample(t.positionTimes, t.positions, time, t.cubic, Vec3::LerpUnclamped);
}

// Repeats the clamping of Sample instead of calling it, because it needs the segment index to look
// up the stored angle.
Quat AnimationClip::SampleRotation(std::size_t curve, float time) const {
    const Track& t = _tracks[curve];
    if (t.rotations.empty()) return Quat::Identity();
    if (time <= t.rotationTimes.front()) return t.rotations.front();
    if (time >= t.rotationTimes.back()) return t.rotations.back();
    float u;
    const std::size_t i = Segment(t.rotationTimes, time, t.cubic, u);
    const Quat& a = t.rotations[i];
    const Quat& b = t.rotations[i + 1];
    const float angle = t.rotationAngles[i];
    // The stored inverse sine is 0 for these pairs, so the weights below would both come out as 0.
    if (angle == 0.0f) return Quat::Lerp(a, b, u);
    // Spherical interpolation, which turns at an even speed and keeps unit length. Halfway through
    // a 90 degree turn both weights are 0.383 * 1.414 = 0.541; at u = 0 they are 1 and 0.
    const float sa = std::sin((1.0f - u) * angle) * t.rotationInverseSines[i];
    const float sb = std::sin(u * angle) * t.rotationInverseSines[i];
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Vec3 AnimationClip::SampleScale(std::size_t curve, float time) const {
    const Track& t = _tracks[curve];
    return Sample(t.scaleTimes, t.scales, time, t.cubic, Vec3::LerpUnclamped);
}

}  // namespace engine
