#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

/// What a tween's four value slots hold.
enum class TweenValueKind : std::uint8_t { Float, Int, Vec2, Vec3, Rgba, Quat };

/// A tweened value of any supported type, as up to four floats; the tween system interpolates
/// these without knowing the type behind them.
struct TweenValue {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    /// The value slots holding `f` (and likewise for the other supported types).
    static TweenValue Of(float f) { return {{f, 0.0f, 0.0f, 0.0f}}; }
    static TweenValue Of(int i) { return {{static_cast<float>(i), 0.0f, 0.0f, 0.0f}}; }
    static TweenValue Of(Vec2 p) { return {{p.x, p.y, 0.0f, 0.0f}}; }
    static TweenValue Of(const Vec3& p) { return {{p.x, p.y, p.z, 0.0f}}; }
    static TweenValue Of(const Rgba& c) { return {{c.r, c.g, c.b, c.a}}; }
    static TweenValue Of(const Quat& q) { return {{q.x, q.y, q.z, q.w}}; }

    /// The value as T; integers round half away from zero.
    template <class T>
    T As() const;
};

template <>
inline float TweenValue::As<float>() const {
    return v[0];
}
template <>
inline int TweenValue::As<int>() const {
    return static_cast<int>(std::lround(v[0]));
}
template <>
inline Vec2 TweenValue::As<Vec2>() const {
    return {v[0], v[1]};
}
template <>
inline Vec3 TweenValue::As<Vec3>() const {
    return {v[0], v[1], v[2]};
}
template <>
inline Rgba TweenValue::As<Rgba>() const {
    return {v[0], v[1], v[2], v[3]};
}
template <>
inline Quat TweenValue::As<Quat>() const {
    return {v[0], v[1], v[2], v[3]};
}

/// The value kind that stands for T in a generic tween.
template <class T>
constexpr TweenValueKind KindOf();
template <>
constexpr TweenValueKind KindOf<float>() {
    return TweenValueKind::Float;
}
template <>
constexpr TweenValueKind KindOf<int>() {
    return TweenValueKind::Int;
}
template <>
constexpr TweenValueKind KindOf<Vec2>() {
    return TweenValueKind::Vec2;
}
template <>
constexpr TweenValueKind KindOf<Vec3>() {
    return TweenValueKind::Vec3;
}
template <>
constexpr TweenValueKind KindOf<Rgba>() {
    return TweenValueKind::Rgba;
}

}  // namespace engine
