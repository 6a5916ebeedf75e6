#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

/// A 4x4 matrix, column-major (m[column][row]); transforms column vectors.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    /// Translation * rotation * scale.
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    /// A perspective projection (vertical field of view in degrees) into GL clip space,
    /// for a left-handed view space looking along +z.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    Mat4 operator*(const Mat4& o) const;
    /// Transforms a point (w = 1).
    Vec3 MultiplyPoint(const Vec3& p) const;
    /// Transforms a direction (w = 0).
    Vec3 MultiplyVector(const Vec3& v) const;
    /// Transforms a point and divides by w.
    Vec3 MultiplyPointProjective(const Vec3& p, float* wOut = nullptr) const;
    /// The general inverse; the identity when singular.
    Mat4 Inverse() const;
    const float* Data() const { return &m[0][0]; }
};

}  // namespace engine
