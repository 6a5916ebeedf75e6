#pragma once

namespace engine {

/// The standard easing curves. Each maps a normalised time 0..1 to a progress that starts at 0
/// and ends at 1 (Back and Elastic overshoot in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Evaluation of the easing curves.
namespace Easing {
/// How far the Back curves overshoot unless a tween says otherwise.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

/// Progress of `ease` at normalised time t (clamped to [0, 1]); `overshoot` only affects Back.
float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);
}  // namespace Easing

}  // namespace engine
