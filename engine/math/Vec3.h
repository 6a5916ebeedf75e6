#pragma once

#include <cmath>

namespace engine {

/// A three-float vector: positions, directions, scales. Left-handed, y up, +z forward.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    /// Length of the vector.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length (cheaper, for comparisons).
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vec3 Normalized() const { return Normalize(*this); }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Unit vector of v; vectors shorter than 1e-5 become zero.
    static Vec3 Normalize(const Vec3& v) {
        float m = v.Magnitude();
        return m > 1e-5f ? v / m : Vec3{};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
    /// Interpolates with t clamped to [0, 1].
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    /// Moves current towards target by at most maxDistanceDelta, never overshooting.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
    /// Reflects a direction off a plane with the given normal.
    static Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    /// Unsigned angle between two vectors in degrees (0 when either is zero).
    static float Angle(const Vec3& from, const Vec3& to);
    /// Signed angle about `axis` from `from` to `to`, degrees.
    static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
    /// The vector with its length clamped to maxLength.
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength);
    /// Projection of v onto the line along onNormal.
    static Vec3 Project(const Vec3& v, const Vec3& onNormal);
    /// v with its component along planeNormal removed.
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
    static Vec3 Min(const Vec3& a, const Vec3& b);
    static Vec3 Max(const Vec3& a, const Vec3& b);
};

inline constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

}  // namespace engine
