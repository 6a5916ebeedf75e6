/*
 * Checks quaternions, vectors, scalar helpers and matrices against values worked out by hand. The
 * cases fix the conventions other code builds on: +z is forward, +x is right, +y is up, and Euler
 * angles are in degrees. Rotations are compared either by what they do to a vector or through
 * ExpectSameRotation, because one rotation can be written as different quaternions or angles.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/support/Expectations.h"

using namespace engine;

namespace {

using testsupport::Near;
// Two quaternions are the same rotation when they agree up to sign.
void ExpectSameRotation(const Quat& a, const Quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1e-4
    // lets through a difference of about 1.6 degrees.
    EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-4f);
}
}  // namespace

TEST(Quat, EulerAppliesZThenXThenYWithPositiveYawTowardsRight) {
    // The combined cases fail if the order changes. For {0, 90, 90} the roll first takes up to
    // left, then the yaw takes left to forward. For {90, 90, 0} the pitch takes forward to down,
    // and the yaw about y leaves it there.
    struct Case {
        Vec3 euler, input, expected;
    } cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // yaw right
        {{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},  // pitch down
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},      // roll left side up
        {{0, 0, 90}, Vec3::Up(), Vec3::Left()},
        {{90, 90, 0}, Vec3::Forward(), Vec3::Down()},  // z, then x, then y
        {{0, 90, 90}, Vec3::Up(), Vec3::Forward()},
        {{30, 0, 0}, Vec3::Forward(), {0, -0.5f, 0.8660254f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(Quat, EulerAnglesRoundTripIntoZeroTo360) {
    Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 135, 300}, {-30, -60, -10}, {89, 10, 0}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Vec3 back = q.EulerAngles();
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
        // The angles may differ from those put in and still describe the same turn, so the
        // rotations are compared and not the numbers.
        ExpectSameRotation(Quat::Euler(back), q);
    }
    // Negative angles come back with 360 added: -30 becomes 330, -60 becomes 300 and -10 becomes
    // 350.
    EXPECT_TRUE(Near(Quat::Euler(-30, -60, -10).EulerAngles(), {330, 300, 350}, 1e-2f));
    // Straight down: all turn goes into y.
    ExpectSameRotation(Quat::Euler(Quat::Euler(90, 40, 0).EulerAngles()), Quat::Euler(90, 40, 0));
}

TEST(Quat, LookRotationMatchesHandComputedRotations) {
    // The inputs need not be of unit length, as {1, 0, 1} shows, and a zero forward gives the
    // identity. With up set to the right, the roll is -90, since that is the turn that carries +y
    // to +x.
    struct Case {
        Vec3 forward, up;
        Quat expected;
    } cases[] = {
        {Vec3::Forward(), Vec3::Up(), Quat::Identity()},
        {Vec3::Right(), Vec3::Up(), Quat::Euler(0, 90, 0)},
        {Vec3::Back(), Vec3::Up(), Quat::Euler(0, 180, 0)},
        {{1, 0, 1}, Vec3::Up(), Quat::Euler(0, 45, 0)},
        {{0, -1, 1}, Vec3::Up(), Quat::Euler(45, 0, 0)},
        {Vec3::Forward(), Vec3::Right(), Quat::Euler(0, 0, -90)},
        {Vec3::Zero(), Vec3::Up(), Quat::Identity()},
    };
    for (auto& c : cases)
        ExpectSameRotation(Quat::LookRotation(c.forward, c.up), c.expected);
    // Parallel to up still points +z along forward.
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));
}

TEST(Quat, AngleSlerpAndInverse) {
    Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
    ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);  // clamped
    EXPECT_TRUE(Near(b.Inverse() * (b * Vec3{1, 2, 3}), {1, 2, 3}));
    ExpectSameRotation(Quat::RotateTowards(a, b, 30.0f), Quat::Euler(0, 30, 0));
}

TEST(Vec3, Helpers) {
    EXPECT_EQ(Vec3::Normalize(Vec3::Zero()), Vec3::Zero());
    // A length of 1e-7 counts as zero; dividing by it would blow up rounding noise into a
    // direction.
    EXPECT_EQ(Vec3(1e-7f, 0, 0).Normalized(), Vec3::Zero());
    EXPECT_TRUE(Near(Vec3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(Vec3::Reflect({1, -1, 0}, Vec3::Up()), {1, 1, 0}));
    EXPECT_FLOAT_EQ(Vec3::Distance({0, 0, 0}, {0, 3, 4}), 5.0f);
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The target is 1 away and the step is 3, so the result stops at the target and does not
    // overshoot.
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}));
    EXPECT_TRUE(Near(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f, 1e-4f);
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 10, 0}, 2), {0, 2, 0}));
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    // The short way from 350 to 10 crosses 0, so the answer is +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}

TEST(Mat4, TrsAndInverse) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the yaw turns it to (2,
    // 0, 0), and adding (1, 2, 3) gives (3, 2, 3).
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint({3, 2, 3}), {0, 0, 1}));
}
