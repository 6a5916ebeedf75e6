/*
 * Pins down Easing::Evaluate, which turns a curve and a time into a progress value. Fixed points
 * check the shape of the curves, a sweep over the enum checks their ends and the clamping of time,
 * and a last test checks the optional overshoot argument. The tests share nothing and need no
 * engine.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

// Many rows can be checked against each other. An Out curve is its In curve turned round:
// OutBounce at 0.5 is 0.765625, so InBounce at 0.5 is 1 - 0.765625 = 0.234375. The first half of
// an InOut curve is the In curve at double time and half height, so InOutBounce at 0.25 is
// 0.234375 / 2 = 0.1171875. Back and Elastic do not follow this second rule.
TEST(Easing, CurvesAtHandComputedPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.75f, 0.97265625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::Linear, 0.75f, 0.75f},
        {Ease::InSine, 0.25f, 0.0761205f},
        {Ease::OutSine, 0.25f, 0.3826834f},
        {Ease::InOutSine, 0.75f, 0.8535534f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.25f, 0.015625f},
        {Ease::OutCubic, 0.25f, 0.578125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.25f, 0.00390625f},
        {Ease::OutQuart, 0.25f, 0.68359375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.25f, 0.0009765625f},
        {Ease::OutQuint, 0.25f, 0.7626953f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.25f, 0.0055243f},
        {Ease::OutExpo, 0.25f, 0.8232233f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InCirc, 0.25f, 0.0317542f},
        {Ease::OutCirc, 0.25f, 0.6614378f},
        {Ease::InOutCirc, 0.75f, 0.9330127f},
        {Ease::InBack, 0.25f, -0.0641366f},
        {Ease::OutBack, 0.75f, 1.0641366f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
        {Ease::InElastic, 0.75f, 0.0883883f},
        {Ease::OutElastic, 0.25f, 0.9116117f},
        {Ease::InOutElastic, 0.75f, 0.9880306f},
        {Ease::InBounce, 0.25f, 0.02734375f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndClampsTime) {
    // The sweep relies on the enum values running from 0 without gaps and on InOutBounce being the
    // last; a curve added after it would go unchecked.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        // Comparing with zero leaves almost no tolerance. A bare 2^(10t - 10), which fits the
        // InExpo rows above, would give about 0.00098 here and fail.
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << i;
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << i;
        // Unclamped, InQuad would give 0.25 here and 2.25 at 1.5.
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << i;
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 1.5f), 1.0f) << i;
    }
    // The symmetric curves pass through the middle.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce})
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f) << static_cast<int>(e);
}

TEST(Easing, BackOvershootIsAdjustable) {
    // With no overshoot OutBack is the plain cubic 1 + (t-1)^3.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    // For overshoot s, OutBack is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2. The table's 1.0876975 at 0.5
    // puts the default s near 1.70158, so at 0.7 it gives about 1.080, against 1.162 for s = 3.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.7f));
}
