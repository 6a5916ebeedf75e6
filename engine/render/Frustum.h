#pragma once

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {

/// The six clip planes of a view-projection matrix (inside: dot(n, p) + d >= 0, n of unit
/// length), for culling by bounding spheres.
struct Frustum {
    float planes[6][4];

    explicit Frustum(const Mat4& vp) {
        auto row = [&](int r, int c) { return vp.m[c][r]; };
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                for (int c = 0; c < 4; ++c)
                    p[c] = row(3, c) + (sign ? -row(i, c) : row(i, c));
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 1e-12f)
                    for (int c = 0; c < 4; ++c)
                        p[c] /= len;
            }
    }

    /// Whether any of the sphere is inside.
    bool SphereVisible(const Vec3& c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }

    /// Whether the sphere, swept along `direction` without end, reaches inside: what a light
    /// shining along `direction` needs to know of a shadow caster. Conservative (it may say yes
    /// for a sweep that passes a corner).
    bool SweptSphereVisible(const Vec3& c, float r, const Vec3& direction) const {
        for (const auto& p : planes) {
            const bool outside = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r;
            const bool movingIn = p[0] * direction.x + p[1] * direction.y + p[2] * direction.z > 0.0f;
            if (outside && !movingIn) return false;
        }
        return true;
    }
};

}  // namespace engine
