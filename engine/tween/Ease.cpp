/*
 * Maps a progress x to an eased value through one closed formula per curve. Evaluate first pins
 * the ends to exactly 0 and 1, so the formulas only see x strictly between them; the power and
 * bounce families go through the small helpers, the rest are written out in the switch. It keeps
 * no state, so equal input gives equal output. Back and elastic curves can leave the range 0 to 1
 * on the way.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float PI = 3.14159265358979323846f;

// Four parabolas of equal steepness, each shifted to its own low point, that meet at height 1. For
// x = 0.5 the second applies: x becomes 0.5 - 0.5455 = -0.0455, and 7.5625 * 0.00207 + 0.75 gives
// about 0.766.
float OutBounce(float x) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1.0f / d1) return n1 * x * x;
    if (x < 2.0f / d1) {
        x -= 1.5f / d1;
        return n1 * x * x + 0.75f;
    }
    if (x < 2.5f / d1) {
        x -= 2.25f / d1;
        return n1 * x * x + 0.9375f;
    }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
}

float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}

// The In/Out/InOut family of x^n.
float InPow(float x, int n) {
    return Pow(x, n);
}
float OutPow(float x, int n) {
    return 1.0f - Pow(1.0f - x, n);
}
// The factor 2^(n-1) makes the halves meet at 0.5. For n = 3, x = 0.25 gives 4 * 0.0156 = 0.0625,
// and x = 0.75 gives 1 - 0.125 * 0.5 = 0.9375.
float InOutPow(float x, int n) {
    return x < 0.5f ? Pow(2.0f, n - 1) * Pow(x, n) : 1.0f - Pow(-2.0f * x + 2.0f, n) * 0.5f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float x, float overshoot) {
    // Some formulas miss their ends (InExpo would give 2^-10 at 0), and the circular ones would
    // take the root of a negative number outside the range.
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    // Only the back curves use these. Since c3 - c1 is 1, InBack still ends at 1; with an
    // overshoot of 1 it dips to about -0.037 at x = 1/3, and with 0 it is a plain cubic.
    const float c1 = overshoot, c2 = overshoot * 1.525f, c3 = overshoot + 1.0f;
    // These set the wave length: one swing takes 0.3 of x for In and Out, and 0.225 for InOut.
    const float c4 = 2.0f * PI / 3.0f, c5 = 2.0f * PI / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InSine:
            return 1.0f - std::cos(x * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(x * PI * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(PI * x) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return InPow(x, 2);
        case Ease::OutQuad:
            return OutPow(x, 2);
        case Ease::InOutQuad:
            return InOutPow(x, 2);
        case Ease::InCubic:
            return InPow(x, 3);
        case Ease::OutCubic:
            return OutPow(x, 3);
        case Ease::InOutCubic:
            return InOutPow(x, 3);
        case Ease::InQuart:
            return InPow(x, 4);
        case Ease::OutQuart:
            return OutPow(x, 4);
        case Ease::InOutQuart:
            return InOutPow(x, 4);
        case Ease::InQuint:
            return InPow(x, 5);
        case Ease::OutQuint:
            return OutPow(x, 5);
        case Ease::InOutQuint:
            return InOutPow(x, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * x - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * x);
        case Ease::InOutExpo:
            return x < 0.5f ? std::pow(2.0f, 20.0f * x - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * x + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - x * x);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (x - 1.0f) * (x - 1.0f));
        case Ease::InOutCirc:
            return x < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * x * x)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * x + 2.0f) * (-2.0f * x + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack:
            return c3 * x * x * x - c1 * x * x;
        case Ease::OutBack: {
            float u = x - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            // At x = 0.5 the bracket is (c2 + 1) - c2 = 1, so this half ends at 0.5, where the
            // other begins, whatever the overshoot.
            if (x < 0.5f) return (2.0f * x) * (2.0f * x) * ((c2 + 1.0f) * 2.0f * x - c2) * 0.5f;
            float u = 2.0f * x - 2.0f;
            return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * x - 10.0f) * std::sin((x * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * x) * std::sin((x * 10.0f - 0.75f) * c4) + 1.0f;
        // The shift of 11.125 puts the sine at -1 for x = 0.5, so both halves give 0.5 there.
        case Ease::InOutElastic:
            return x < 0.5f
                       ? -(std::pow(2.0f, 20.0f * x - 10.0f) * std::sin((20.0f * x - 11.125f) * c5)) * 0.5f
                       : (std::pow(2.0f, -20.0f * x + 10.0f) * std::sin((20.0f * x - 11.125f) * c5)) * 0.5f +
                             1.0f;
        case Ease::InBounce:
            // The same bounce turned round in time and height, so the small hops come first.
            return 1.0f - OutBounce(1.0f - x);
        case Ease::OutBounce:
            return OutBounce(x);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height, mirrored in the first
            // half so that both meet at 0.5.
            return x < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * x)) * 0.5f
                            : (1.0f + OutBounce(2.0f * x - 1.0f)) * 0.5f;
    }
    // A value outside the enum falls back to linear.
    return x;
}

}  // namespace engine
