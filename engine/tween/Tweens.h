#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Object;
class Transform;

/// Makes tweens on the current engine's TweenSystem. Every tween has a target object: Kill and
/// Rewind find tweens by it, and its destruction ends the tween without a call. A tween does
/// nothing until the next tween step of the frame loop; it takes its start values when its delay
/// is over, not when it is made.
class Tweens {
  public:
    // --- transforms (the transform is the target) ---
    /// World position to `to`.
    static Tween Move(Transform& transform, const Vec3& to, float duration);
    /// Local position to `to`.
    static Tween MoveLocal(Transform& transform, const Vec3& to, float duration);
    /// World rotation to the Euler angles `to`: the shortest way, or (FullTurn) by interpolating
    /// the angles so that adding 360 makes one full turn.
    static Tween Rotate(Transform& transform, const Vec3& to, float duration,
                        RotateMode mode = RotateMode::Fast);
    /// World rotation to `to`, the shortest way.
    static Tween Rotate(Transform& transform, const Quat& to, float duration);
    /// Local rotation to the Euler angles `to` (see Rotate).
    static Tween RotateLocal(Transform& transform, const Vec3& to, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Local rotation to `to`, the shortest way.
    static Tween RotateLocal(Transform& transform, const Quat& to, float duration);
    /// World (lossy) scale to `to`, written through the local scale.
    static Tween Scale(Transform& transform, const Vec3& to, float duration);
    /// Local scale to `to`.
    static Tween ScaleLocal(Transform& transform, const Vec3& to, float duration);
    /// Local scale to `to` on all three axes.
    static Tween ScaleLocal(Transform& transform, float to, float duration);
    /// World position to `to` in `jumps` hops (at least 1) that each rise `height` above the
    /// straight line; the easing applies to the whole jump.
    static Tween Jump(Transform& transform, const Vec3& to, float height, int jumps, float duration);
    /// The same in local space.
    static Tween JumpLocal(Transform& transform, const Vec3& to, float height, int jumps, float duration);
    /// World position along a path from where the transform is through `waypoints`; with a closed
    /// path it comes back to its start. The path is walked at constant speed (arc-length table
    /// with `resolution` samples per segment), so Linear easing means constant speed.
    static Tween Path(Transform& transform, std::span<const Vec3> waypoints, float duration,
                      PathType type = PathType::Linear, bool closed = false, int resolution = 10);
    /// The same in local space.
    static Tween PathLocal(Transform& transform, std::span<const Vec3> waypoints, float duration,
                           PathType type = PathType::Linear, bool closed = false, int resolution = 10);
    /// A decaying oscillation of the local position by up to `punch`: `vibrato` half-swings per
    /// second, swings back past the start scaled by `elasticity` (0 to 1). Ends at its start value.
    static Tween PunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    /// The same for the local rotation (punch in Euler degrees).
    static Tween PunchRotation(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    /// The same for the local scale.
    static Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // --- any value through a getter and a setter ---
    /// Tweens a float, int, Vec2, Vec3 or Rgba read by `getter` and written by `setter` towards
    /// `to`. The pair is called only while `target` exists, so the lambdas may hold plain
    /// references into it. Integers are written rounded half away from zero.
    template <class T, class Getter, class Setter>
    static Tween To(Object& target, Getter&& getter, Setter&& setter, T to, float duration) {
        static_assert(std::is_invocable_v<Setter&, T>, "the setter must take the tweened type");
        return Generic(
            target, KindOf<T>(),
            [g = std::forward<Getter>(getter)](TweenValue& out) {
                out = TweenValue::Of(static_cast<T>(g()));
            },
            [s = std::forward<Setter>(setter)](const TweenValue& v) { s(v.template As<T>()); },
            TweenValue::Of(to), duration, false);
    }
    /// Tweens only the alpha of a colour read by `getter` and written by `setter`; the other
    /// channels stay as they were at the start.
    template <class Getter, class Setter>
    static Tween Fade(Object& target, Getter&& getter, Setter&& setter, float alpha, float duration) {
        return Generic(
            target, TweenValueKind::Rgba,
            [g = std::forward<Getter>(getter)](TweenValue& out) {
                out = TweenValue::Of(static_cast<Rgba>(g()));
            },
            [s = std::forward<Setter>(setter)](const TweenValue& v) { s(v.As<Rgba>()); },
            TweenValue::Of(Rgba(0, 0, 0, alpha)), duration, true);
    }
    /// The non-template core of To and Fade (for callers that already hold a TweenValue pair).
    static Tween Generic(Object& target, TweenValueKind kind, std::function<void(TweenValue&)> getter,
                         std::function<void(const TweenValue&)> setter, TweenValue to, float duration,
                         bool alphaOnly);

    // --- sequences ---
    /// An empty sequence targeting `target`.
    static engine::Sequence Sequence(Object& target);

    // --- by target ---
    /// Kills every tween targeting `target` (tweens nested in sequences go with their sequence);
    /// with `complete` each first jumps to its end. Returns how many.
    static int Kill(Object& target, bool complete = false);
    /// Rewinds every tween targeting `target` to its start values and pauses it; with
    /// includeDelay a later Play waits the delay again. Returns how many.
    static int Rewind(Object& target, bool includeDelay = true);
    /// Whether some live tween targets `target`.
    static bool IsTweening(Object& target);
    /// Kills every tween of the current engine.
    static int KillAll(bool complete = false);

    // --- settings ---
    /// The easing tweens get unless they set one (OutQuad unless changed).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
};

}  // namespace engine
