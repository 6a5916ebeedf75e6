/*
 * Turns each tween request into a filled-in record in the current engine's TweenSystem and hands
 * back a handle to it. The transform calls pick a property and pass through one of the helpers
 * below, which allocate the record, store the motion's parameters and clamp those with a lower or
 * upper limit. Generic fills its record directly, with a getter and setter in place of a
 * transform. Nothing is animated here: the fields are set after allocation, and the system reads
 * them in a later tween step. Calls that act on existing tweens look the system up without
 * requiring it to exist.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// Looked up on every call and not cached, so a tween lands in whichever engine is current when it
// is made.
TweenSystem& System() {
    return Engine::Current().GetSystem<TweenSystem>();
}

// Common part of the transform tweens; the transform serves both as the target and as the object
// written to. What `end` means depends on `motion`: a destination for Lerp, Slerp and Jump, Euler
// angles for EulerTurn, an offset for Punch.
TweenRecord& TransformRecord(TweenSystem& sys, Transform& transform, TweenMotion motion,
                             TweenProperty property, TweenValueKind kind, TweenValue end, float duration) {
    TweenRecord& r = sys.Allocate(transform, false);
    r.motion = motion;
    r.property = property;
    r.kind = kind;
    r.transform = &transform;
    r.end = end;
    // A negative duration becomes 0. The argument order also turns NaN into 0, because std::max
    // returns its first argument when the comparison is false.
    r.duration = std::max(0.0f, duration);
    return r;
}

Tween Lerp(Transform& t, TweenProperty property, const Vec3& to, float duration) {
    TweenSystem& sys = System();
    return sys.HandleOf(TransformRecord(sys, t, TweenMotion::Lerp, property, TweenValueKind::Vec3,
                                        TweenValue::Of(to), duration));
}

Tween Turn(Transform& t, TweenProperty property, const Vec3& euler, float duration, RotateMode mode) {
    TweenSystem& sys = System();
    // FullTurn keeps the raw angles in `end` although the kind is Quat, so `end` must not be read
    // as a quaternion for this motion. A turn to (0, 360, 0) keeps its 360, whereas the Slerp
    // branch converts it to an orientation that equals no turn at all.
    if (mode == RotateMode::FullTurn)
        return sys.HandleOf(TransformRecord(sys, t, TweenMotion::EulerTurn, property, TweenValueKind::Quat,
                                            TweenValue::Of(euler), duration));
    return sys.HandleOf(TransformRecord(sys, t, TweenMotion::Slerp, property, TweenValueKind::Quat,
                                        TweenValue::Of(Quat::Euler(euler)), duration));
}

Tween Turn(Transform& t, TweenProperty property, const Quat& to, float duration) {
    TweenSystem& sys = System();
    return sys.HandleOf(TransformRecord(sys, t, TweenMotion::Slerp, property, TweenValueKind::Quat,
                                        TweenValue::Of(to), duration));
}

Tween MakeJump(Transform& t, TweenProperty property, const Vec3& to, float height, int jumps,
               float duration) {
    TweenSystem& sys = System();
    TweenRecord& r = TransformRecord(sys, t, TweenMotion::Jump, property, TweenValueKind::Vec3,
                                     TweenValue::Of(to), duration);
    r.jumpHeight = height;
    // Zero or negative counts become one hop; the height is stored unclamped.
    r.jumpCount = std::max(1, jumps);
    return sys.HandleOf(r);
}

Tween MakePath(Transform& t, TweenProperty property, std::span<const Vec3> waypoints, float duration,
               PathType type, bool closed, int resolution) {
    TweenSystem& sys = System();
    // `end` stays zero because the waypoints define the route.
    TweenRecord& r = TransformRecord(sys, t, TweenMotion::Path, property, TweenValueKind::Vec3, {}, duration);
    // The span does not own its points, so they are copied and the caller's array may go away
    // after the call. An empty span is accepted and leaves the list empty.
    r.waypoints.assign(waypoints.begin(), waypoints.end());
    r.pathType = type;
    r.pathClosed = closed;
    r.pathResolution = std::max(1, resolution);
    return sys.HandleOf(r);
}

Tween MakePunch(Transform& t, TweenProperty property, const Vec3& punch, float duration, int vibrato,
                float elasticity) {
    TweenSystem& sys = System();
    // The kind describes the property being written, while `end` holds the punch itself, in Euler
    // degrees for a rotation. Only LocalRotation is tested, so a punch on another rotation
    // property would need adding here.
    TweenValueKind kind =
        property == TweenProperty::LocalRotation ? TweenValueKind::Quat : TweenValueKind::Vec3;
    TweenRecord& r =
        TransformRecord(sys, t, TweenMotion::Punch, property, kind, TweenValue::Of(punch), duration);
    // Out-of-range settings are pulled in: a vibrato of -3 becomes 0 and an elasticity of 1.5
    // becomes 1.
    r.vibrato = std::max(0, vibrato);
    r.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return sys.HandleOf(r);
}
}  // namespace

Tween Tweens::Move(Transform& t, const Vec3& to, float d) {
    return Lerp(t, TweenProperty::Position, to, d);
}
Tween Tweens::MoveLocal(Transform& t, const Vec3& to, float d) {
    return Lerp(t, TweenProperty::LocalPosition, to, d);
}
Tween Tweens::Rotate(Transform& t, const Vec3& to, float d, RotateMode mode) {
    return Turn(t, TweenProperty::Rotation, to, d, mode);
}
Tween Tweens::Rotate(Transform& t, const Quat& to, float d) {
    return Turn(t, TweenProperty::Rotation, to, d);
}
Tween Tweens::RotateLocal(Transform& t, const Vec3& to, float d, RotateMode mode) {
    return Turn(t, TweenProperty::LocalRotation, to, d, mode);
}
Tween Tweens::RotateLocal(Transform& t, const Quat& to, float d) {
    return Turn(t, TweenProperty::LocalRotation, to, d);
}
Tween Tweens::Scale(Transform& t, const Vec3& to, float d) {
    return Lerp(t, TweenProperty::Scale, to, d);
}
Tween Tweens::ScaleLocal(Transform& t, const Vec3& to, float d) {
    return Lerp(t, TweenProperty::LocalScale, to, d);
}
Tween Tweens::ScaleLocal(Transform& t, float to, float d) {
    // One factor fills all three axes, so 2 becomes (2, 2, 2).
    return Lerp(t, TweenProperty::LocalScale, {to, to, to}, d);
}
Tween Tweens::Jump(Transform& t, const Vec3& to, float height, int jumps, float d) {
    return MakeJump(t, TweenProperty::Position, to, height, jumps, d);
}
Tween Tweens::JumpLocal(Transform& t, const Vec3& to, float height, int jumps, float d) {
    return MakeJump(t, TweenProperty::LocalPosition, to, height, jumps, d);
}
Tween Tweens::Path(Transform& t, std::span<const Vec3> waypoints, float d, PathType type, bool closed,
                   int res) {
    return MakePath(t, TweenProperty::Position, waypoints, d, type, closed, res);
}
Tween Tweens::PathLocal(Transform& t, std::span<const Vec3> waypoints, float d, PathType type, bool closed,
                        int res) {
    return MakePath(t, TweenProperty::LocalPosition, waypoints, d, type, closed, res);
}
Tween Tweens::PunchPosition(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return MakePunch(t, TweenProperty::LocalPosition, punch, d, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return MakePunch(t, TweenProperty::LocalRotation, punch, d, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return MakePunch(t, TweenProperty::LocalScale, punch, d, vibrato, elasticity);
}

// Every kind uses the Lerp motion, and `transform` is not set because the value is reached only
// through the two functions, which the record takes over. With `alphaOnly`, just the fourth slot
// of `to` counts: a fade to 0.5 arrives as (0, 0, 0, 0.5), and its zeros are not a target colour.
Tween Tweens::Generic(Object& target, TweenValueKind kind, std::function<void(TweenValue&)> getter,
                      std::function<void(const TweenValue&)> setter, TweenValue to, float duration,
                      bool alphaOnly) {
    TweenSystem& sys = System();
    TweenRecord& r = sys.Allocate(target, false);
    r.motion = TweenMotion::Lerp;
    r.property = TweenProperty::Generic;
    r.kind = kind;
    r.alphaOnly = alphaOnly;
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.end = to;
    r.duration = std::max(0.0f, duration);
    return sys.HandleOf(r);
}

// The flag passed to Allocate makes the record a sequence; unlike the tweens above, it gets no
// duration or property here.
engine::Sequence Tweens::Sequence(Object& target) {
    TweenSystem& sys = System();
    return sys.SequenceHandleOf(sys.Allocate(target, true));
}

// Without a tween system there is nothing to kill, so the answer is 0. The same null check guards
// Rewind, IsTweening and KillAll.
int Tweens::Kill(Object& target, bool complete) {
    TweenSystem* sys = Engine::Current().FindSystem<TweenSystem>();
    return sys ? sys->Kill(target, complete) : 0;
}

int Tweens::Rewind(Object& target, bool includeDelay) {
    TweenSystem* sys = Engine::Current().FindSystem<TweenSystem>();
    return sys ? sys->Rewind(target, includeDelay) : 0;
}

bool Tweens::IsTweening(Object& target) {
    TweenSystem* sys = Engine::Current().FindSystem<TweenSystem>();
    return sys && sys->IsTweening(target);
}

int Tweens::KillAll(bool complete) {
    TweenSystem* sys = Engine::Current().FindSystem<TweenSystem>();
    return sys ? sys->KillAll(complete) : 0;
}

// The setting is stored in the system, so it belongs to the current engine and is not shared
// between engines.
void Tweens::SetDefaultEase(Ease ease) {
    System().SetDefaultEase(ease);
}

Ease Tweens::DefaultEase() {
    return System().DefaultEase();
}

}  // namespace engine
