#pragma once

// The tween system's record of one tween or sequence. Private to engine/tween: the rest of the
// code sees handles only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/PathType.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Component;
class Transform;

/// How a tweener turns eased progress into a value.
enum class TweenMotion : std::uint8_t { Lerp, Slerp, EulerTurn, Jump, Path, Punch, Sequence };

/// Where a tweener reads and writes its value.
enum class TweenProperty : std::uint8_t {
    Generic,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    LocalScale
};

/// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double time = 0.0;
    std::uint32_t child = 0xffffffffu;  // record index, or none for a callback
    std::function<void()> callback;
};

struct TweenRecord {
    static constexpr std::uint32_t NONE = 0xffffffffu;

    // --- identity and pool ---
    std::uint32_t index = 0;
    std::uint32_t generation = 1;  // bumped at death so that old handles read as dead
    bool alive = false;
    bool inPool = false;
    bool nested = false;
    std::uint32_t parent = NONE;

    // --- target ---
    const Object* target = nullptr;
    const Component* where = nullptr;  // the target as a component, for error reports
    std::shared_ptr<LifeBlock> targetLife;
    std::shared_ptr<LifeBlock> ownerLife;

    // --- timing ---
    float delay = 0.0f;
    float duration = 0.0f;  // one round; a sequence's is its timeline length
    int loops = 1;          // -1 forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    bool unscaled = false;
    bool playing = true;
    bool autoKill = true;
    bool relative = false;
    double time = 0.0;  // position on the tween's own clock, delay included
    bool started = false;
    bool startFired = false;
    bool completed = false;
    int completedLoops = 0;

    // --- callbacks ---
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // --- tweener ---
    TweenMotion motion = TweenMotion::Lerp;
    TweenProperty property = TweenProperty::Generic;
    TweenValueKind kind = TweenValueKind::Float;
    bool alphaOnly = false;
    Transform* transform = nullptr;
    TweenValue end;     // as given (an offset when relative)
    TweenValue origin;  // the value read at the start, written back exactly at progress 0
    TweenValue from;    // interpolation start (Euler angles for full turns)
    TweenValue to;      // interpolation end
    TweenValue change;  // to - from
    std::function<void(TweenValue&)> getter;
    std::function<void(const TweenValue&)> setter;
    float jumpHeight = 0.0f;
    int jumpCount = 1;
    int vibrato = 10;
    float elasticity = 1.0f;
    int punchHalfWaves = 2;
    std::vector<Vec3> waypoints;
    std::vector<Vec3> pathPoints;
    PathType pathType = PathType::Linear;
    bool pathClosed = false;
    int pathResolution = 10;
    TweenPath path;

    // --- sequence ---
    std::vector<SequenceItem> items;
    double lastInsertTime = 0.0;
    double seqPosition = -1.0;  // timeline position last rendered; -1 before the round's first render
    long long seqLoop = -1;     // round last rendered

    /// Whether the target and the linked owner (if any) still exist.
    bool TargetsAlive() const {
        return (!targetLife || targetLife->object) && (!ownerLife || ownerLife->object);
    }
    /// Seconds from the tween's start to its end, delay and rounds included (one round when endless).
    double FullDuration() const {
        return static_cast<double>(delay) + static_cast<double>(duration) * (loops < 0 ? 1 : loops);
    }
};

}  // namespace engine
