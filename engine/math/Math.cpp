/*
 * Implements the larger vector, colour, quaternion and matrix operations. Builders turn angles,
 * axes or directions into unit quaternions, the quaternion-times-vector operator applies them, and
 * TRS uses that operator to write a rotation into matrix columns. Many functions catch degenerate
 * input early and return a neutral value, such as zero or the identity, instead of dividing by
 * almost nothing. Matrix products and inverses are handed to glm. Nothing here keeps state between
 * calls.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/Mat4.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

float Vec2::Angle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 for parallel vectors, where acos would give
    // NaN, so it is clamped first.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vec2::SignedAngle(Vec2 from, Vec2 to) {
    // The sign comes from the z of the cross product: (1, 0) to (0, -1) gives -1, so -90 degrees.
    // Zero counts as positive, so opposite vectors give +180.
    float sign = (from.x * to.y - from.y * to.x) >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float dist = d.Magnitude();
    // The zero test matters when maxDistanceDelta is negative: the first test then fails even at
    // the target, and the step below would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

float Vec3::Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    // Angle is unsigned, so the side comes from whether the cross product points along axis or
    // against it. Right to Up about Forward gives +90.
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}

Vec3 Vec3::ClampMagnitude(const Vec3& v, float maxLength) {
    float sq = v.SqrMagnitude();
    // Comparing squares spares the root for vectors already short enough. (3, 4, 0) with a limit
    // of 2.5 has 25 > 6.25 and becomes (1.5, 2, 0).
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vec3 Vec3::Project(const Vec3& v, const Vec3& onNormal) {
    float sq = onNormal.SqrMagnitude();
    if (sq < 1e-15f) return {};
    // Dividing by the squared length means onNormal need not be a unit vector. When it is near
    // zero the result is zero, so ProjectOnPlane then returns v unchanged.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vec3 Vec3::ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vec3 Vec3::Min(const Vec3& a, const Vec3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}
Vec3 Vec3::Max(const Vec3& a, const Vec3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

bool Rgba::FromHex(const char* text, Rgba& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            // Channels are gathered in v and out is written only after the last digit, so a failed
            // parse leaves the caller's colour as it was.
            if (d < 0) return false;
            byte = byte * 16 + unsigned(d);
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

Vec3 Quat::operator*(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    // This short form holds only for a unit quaternion; other lengths distort the result.
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Vec3::Normalize(axis);
    // Normalize returns an exact zero for a too short axis, so comparing with 0 is enough.
    if (n.SqrMagnitude() == 0.0f) return Identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float ex, float ey, float ez) {
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), multiplied out.
    float k = Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(ex * k), cx = std::cos(ex * k);
    float sy = std::sin(ey * k), cy = std::cos(ey * k);
    float sz = std::sin(ez * k), cz = std::cos(ez * k);
    // The y and x turns are combined first; the return line then multiplies that product by the z
    // turn.
    float ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
    return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative angle can land on 360 itself, so values just below it snap to
    // 0 and the range stays half open.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    Vec3 f = q * Vec3::Forward();
    Vec3 r = q * Vec3::Right();
    Vec3 u = q * Vec3::Up();
    // A positive x turn tips forward downwards, hence the minus. The clamp keeps asin within its
    // domain.
    float sx = Mathf::Clamp(-f.y, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(f.x, f.z);
        // r.y and u.y are the sine and cosine of z, both scaled by the cosine of x, which atan2
        // cancels.
        ez = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        ey = std::atan2(-r.z, r.x);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

static Quat FromBasis(const Vec3& rx, const Vec3& ry, const Vec3& rz) {
    // Columns are the rotated axes; standard matrix-to-quaternion conversion.
    float m00 = rx.x, m11 = ry.y, m22 = rz.z;
    // Each branch solves first for a component that is large enough to divide by. A half turn
    // about x has trace -1, takes the second branch with s = 4 and gives x = 1, w = 0.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (ry.z - rz.y) / s;
        q.y = (rz.x - rx.z) / s;
        q.z = (rx.y - ry.x) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (ry.z - rz.y) / s;
        q.x = 0.25f * s;
        q.y = (ry.x + rx.y) / s;
        q.z = (rz.x + rx.z) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (rz.x - rx.z) / s;
        q.x = (ry.x + rx.y) / s;
        q.y = 0.25f * s;
        q.z = (rz.y + ry.z) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (rx.y - ry.x) / s;
        q.x = (rz.x + rx.z) / s;
        q.y = (rz.y + ry.z) / s;
        q.z = 0.25f * s;
    }
    return q.Normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Vec3::Normalize(forward);
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vec3 r = Vec3::Normalize(Vec3::Cross(up, f));
    if (r.SqrMagnitude() == 0.0f) {
        // forward is parallel to up: turn from +z straight onto forward.
        return FromToRotation(Vec3::Forward(), f);
    }
    // The given up may lean towards forward, so it is rebuilt at right angles to both axes.
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Vec3::Normalize(from), b = Vec3::Normalize(to);
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vec3::Dot(a, b);
    // For opposite directions the cross product vanishes and 1 + d nears 0, so no axis can be read
    // from them. Any perpendicular axis serves for a half turn; Up steps in when a lies along
    // Right.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The sine-scaled axis with 1 + cosine is a multiple of the half-angle quaternion, so
    // normalising finishes it without trigonometry.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosom = Dot(a, b);
    // Negating b keeps its rotation but picks the shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sinom approaches zero, so plain linear weights replace the
    // division.
    if (cosom < 0.9999f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Quat{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}
        .Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::Lerp(const Quat& a, const Quat& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quat b = Dot(a, bIn) < 0.0f ? Quat{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle reports 0 for differences below roughly 0.16 degrees, which ends the turn exactly on
    // to and avoids dividing by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3; the cap at 1 prevents overshooting.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

// Both types store columns one after another, so the floats carry over without a transpose;
// FromGlm relies on the same layout.
static glm::mat4 ToGlm(const Mat4& a) {
    return glm::make_mat4(a.Data());
}
static Mat4 FromGlm(const glm::mat4& g) {
    Mat4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    // Scaling the already rotated axes equals scaling in local space before rotating.
    Vec3 rx = q * Vec3::Right() * s.x, ry = q * Vec3::Up() * s.y, rz = q * Vec3::Forward() * s.z;
    Mat4 r;
    r.m[0][0] = rx.x;
    r.m[0][1] = rx.y;
    r.m[0][2] = rx.z;
    r.m[0][3] = 0;
    r.m[1][0] = ry.x;
    r.m[1][1] = ry.y;
    r.m[1][2] = ry.z;
    r.m[1][3] = 0;
    r.m[2][0] = rz.x;
    r.m[2][1] = rz.y;
    r.m[2][2] = rz.z;
    r.m[2][3] = 0;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    r.m[3][3] = 1;
    return r;
}

// Aspect must not be zero and n must differ from f, as both are divided by.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    float k = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    std::memset(r.m, 0, sizeof r.m);
    r.m[0][0] = k / aspect;
    r.m[1][1] = k;
    // View space looks along +z; clip w = +z.
    r.m[2][2] = (f + n) / (f - n);
    r.m[2][3] = 1.0f;
    // Together with the 1 that copies z into w, this maps depth n to -1 and f to +1 after the
    // divide.
    r.m[3][2] = -2.0f * f * n / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    // The right-hand matrix acts first on a column vector.
    return FromGlm(ToGlm(*this) * ToGlm(o));
}

// The bottom row is ignored, so this suits affine matrices such as those from TRS; projections
// need MultiplyPointProjective.
Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec3 Mat4::MultiplyPointProjective(const Vec3& p, float* wOut) const {
    Vec3 r = MultiplyPoint(p);
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    if (wOut) *wOut = w;
    // When w is almost zero the undivided point is returned, and wOut lets the caller detect that.
    // With a Perspective matrix w is the view depth, negative behind the camera.
    if (std::fabs(w) > 1e-12f) r = r / w;
    return r;
}

Mat4 Mat4::Inverse() const {
    glm::mat4 g = ToGlm(*this);
    // The threshold is absolute, so very small scales count as singular too: a uniform 1e-7 has a
    // determinant of 1e-21.
    if (std::fabs(glm::determinant(g)) < 1e-20f) return Identity();
    return FromGlm(glm::inverse(g));
}

}  // namespace engine
