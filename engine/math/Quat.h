#pragma once

#include "engine/math/Vec3.h"

namespace engine {

/// A rotation as a unit quaternion. Left-handed: a positive angle turns clockwise when looking
/// along the axis. Euler angles are degrees, applied z, then x, then y.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr bool operator==(const Quat&) const = default;

    /// Composition: (a * b) applies b first, then a.
    constexpr Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// Rotates a vector.
    Vec3 operator*(const Vec3& v) const;

    /// The rotation's Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    /// The inverse rotation (the conjugate of a unit quaternion).
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    /// Unit-length copy; a zero quaternion becomes the identity.
    Quat Normalized() const;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    /// Rotation of `degrees` about `axis` (normalised here).
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Rotation from Euler angles in degrees: AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    /// Rotation that turns +z onto `forward` and keeps +y as close to `up` as possible.
    /// A zero forward gives the identity.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    /// Rotation that turns `from` onto `to`.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    /// Angle between two rotations in degrees.
    static float Angle(const Quat& a, const Quat& b);
    static constexpr float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Spherical interpolation along the shortest way, t clamped to [0, 1].
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    /// Normalised linear interpolation along the shortest way, t clamped to [0, 1].
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    /// Rotates from towards to by at most maxDegreesDelta.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
};

}  // namespace engine
