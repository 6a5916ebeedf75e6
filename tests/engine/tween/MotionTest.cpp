/*
 * Plays path, jump and punch tweens frame by frame and compares the transforms with positions
 * worked out by hand. The two TweenPathCurve tests query the curve geometry directly, without an
 * engine. The Motions tests create transforms through the fixture, start a tween and let Run or
 * Step move time on, since nothing is written to a transform until the engine steps. Linear easing
 * is set wherever a mid-way position is compared, so elapsed time equals progress.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace engine;
using tweentest::TweenFixture;

class Motions : public TweenFixture {};

TEST(TweenPathCurve, CatmullRomArcThroughItsApex) {
    // From (0,0,0) through (0,1,10) to (0,0,20); the open ends mirror their segments, so the
    // hidden neighbours are (0,-1,-10) and (0,-1,30).
    const Vec3 points[] = {{0, 0, 0}, {0, 1, 10}, {0, 0, 20}};
    TweenPath path;
    // At u = 0.5 a Catmull-Rom segment is (-p0 + 9*p1 + 9*p2 - p3) / 16. For segment 0 that gives
    // y = (1 + 0 + 9 - 0) / 16 = 0.625 and z = (10 + 0 + 90 - 20) / 16 = 5.
    path.Build(points, 3, PathType::CatmullRom, false, 10);
    struct Case {
        int segment;
        float u;
        Vec3 expected;
    } cases[] = {
        {0, 0.0f, {0, 0, 0}},       {0, 0.5f, {0, 0.625f, 5}}, {0, 1.0f, {0, 1, 10}},
        {1, 0.5f, {0, 0.625f, 15}}, {1, 1.0f, {0, 0, 20}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(testsupport::Near(path.PointOnSegment(c.segment, c.u), c.expected, 1e-3f));
    // By symmetry the middle of the length is the apex.
    EXPECT_TRUE(testsupport::Near(path.PointAtLength(0.5f), {0, 1, 10}, 2e-3f));
    // The tolerance is zero: the full length has to give the last waypoint itself, not a value
    // interpolated close to it.
    EXPECT_TRUE(testsupport::Near(path.PointAtLength(1.0f), {0, 0, 20}, 0.0f));
    // The straight line between the ends is 20 long and the two chords over the apex add up to
    // about 20.1, so the arc has to be a little longer than that.
    EXPECT_GT(path.Length(), 20.0f);
    EXPECT_LT(path.Length(), 20.3f);
}

TEST(TweenPathCurve, ClosedLinearPathAtFractionsOfItsLength) {
    const Vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    TweenPath path;
    // Closing the path adds a fourth side from (0,0,1) back to the first point. Fraction 0.875 is
    // 3.5 units along, which is halfway down that closing side.
    path.Build(square, 4, PathType::Linear, true, 10);
    EXPECT_EQ(path.SegmentCount(), 4);
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    struct Case {
        float fraction;
        Vec3 expected;
    } cases[] = {{0.0f, {0, 0, 0}},      {0.25f, {1, 0, 0}},     {0.375f, {1, 0, 0.5f}},
                 {0.625f, {0.5f, 0, 1}}, {0.875f, {0, 0, 0.5f}}, {1.0f, {0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_TRUE(testsupport::Near(path.PointAtLength(c.fraction), c.expected, 1e-3f));
}

TEST_F(Motions, CatmullRomPathTweenMovesAtConstantSpeedWithLinearEase) {
    Transform& t = MakeTransform();
    const Vec3 waypoints[] = {{0, 0, 0}, {0, 1, 10}, {0, 0, 20}};  // the first is where it stands
    Tween tw = Tweens::Path(t, waypoints, 1.0f, PathType::CatmullRom, false, 10).SetEase(Ease::Linear);
    std::vector<Vec3> samples;
    for (int i = 0; i < 10; ++i) {
        Run(0.1);
        samples.push_back(t.Position());
    }
    EXPECT_TRUE(testsupport::Near(samples[4], {0, 1, 10}, 2e-3f));
    EXPECT_EQ(samples[9], Vec3(0, 0, 20));
    float first = Vec3::Distance({0, 0, 0}, samples[0]);
    // Ten equal time slices must cover equal distances even though the curve parameter does not
    // advance evenly along the arc. The 2% margin leaves room for chords that cut the bend by
    // different amounts.
    for (int i = 1; i < 10; ++i)
        EXPECT_NEAR(Vec3::Distance(samples[i - 1], samples[i]), first, 0.02f * first) << i;
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Motions, ClosedLocalPathLoopsForever) {
    Transform& parent = MakeTransform("parent");
    parent.SetPosition({100, 0, 0});
    Transform& t = MakeTransform("finger");
    t.SetParent(&parent, false);
    const Vec3 corners[] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // The current local position (0,0,0) becomes the first corner, so the loop is a square of
    // length 8 covered in 2 s, at 4 units per second. After 1.25 s in total it has gone 5 units:
    // two full sides and half of the third, at (1,2,0).
    Tween tw = Tweens::PathLocal(t, corners, 2.0f, PathType::Linear, true, 10)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Restart);
    struct Check {
        double after;
        Vec3 local;
    } checks[] = {{0.5, {2, 0, 0}}, {0.75, {1, 2, 0}}, {0.75, {0, 0, 0}}, {0.5, {2, 0, 0}}, {0.5, {2, 2, 0}}};
    for (const Check& c : checks) {
        Run(c.after);
        EXPECT_TRUE(testsupport::Near(t.LocalPosition(), c.local, 1e-3f));
    }
    EXPECT_TRUE(testsupport::Near(t.Position(), {102, 2, 0}, 1e-3f));
    EXPECT_TRUE(tw.IsActive());
}

TEST_F(Motions, JumpOfHeightTwo) {
    struct Case {
        int jumps;
        double at;
        Vec3 expected;
    } cases[] = {
        {1, 0.25, {1, 1.5f, 0.5f}},  // a quarter along, 4*2*0.25*0.75 = 1.5 above the line
        {1, 0.5, {2, 2, 1}},         // the top
        {1, 1.0, {4, 0, 2}},        {2, 0.25, {1, 2, 0.5f}},  // two hops: the first one's top
        {2, 0.5, {2, 0, 1}},                                  // landing between them
        {2, 0.75, {3, 2, 1.5f}},
    };
    for (const Case& c : cases) {
        // A fresh engine per case starts the clock at zero. SceneObject::Create takes no engine
        // argument, so the jumper joins the one constructed last, which is the one stepped below.
        Engine local;
        Transform& t = SceneObject::Create("jumper").GetTransform();
        Tweens::Jump(t, {4, 0, 2}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
        local.RunFrames(static_cast<int>(std::lround(c.at * 60.0)));
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.at);
        EXPECT_TRUE(testsupport::Near(t.Position(), c.expected, 1e-3f));
    }
}

TEST_F(Motions, JumpRisesAboveASlopedLine) {
    Transform& t = MakeTransform();
    t.SetPosition({0, 1, 0});
    Tweens::Jump(t, {0, 3, 4}, 0.5f, 1, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    // Halfway along, the line from y = 1 to y = 3 is at 2, and the hop adds its full height of
    // 0.5.
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 2.5f, 2}, 1e-3f));
    Run(0.5);
    EXPECT_EQ(t.Position(), Vec3(0, 3, 4));
}

TEST_F(Motions, PunchesOscillateAndEndWhereTheyBegan) {
    Transform& p = MakeTransform("position");
    Transform& r = MakeTransform("rotation");
    Transform& s = MakeTransform("scale");
    p.SetLocalPosition({1, 2, 3});
    r.SetLocalEulerAngles({10, 20, 0});
    s.SetLocalScale({1.5f, 1.5f, 1.5f});
    const Vec3 startP = p.LocalPosition();
    const Quat startR = r.LocalRotation();
    const Vec3 startS = s.LocalScale();
    Tweens::PunchPosition(p, {0, 1, 0}, 0.5f, 10, 1.0f).SetEase(Ease::Linear);
    Tweens::PunchRotation(r, {0, 30, 0}, 0.5f, 10, 1.0f).SetEase(Ease::Linear);
    Tweens::PunchScale(s, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 0.0f).SetEase(Ease::Linear);
    float highest = 0.0f, lowest = 0.0f, smallestScale = 10.0f, widestTurn = 0.0f;
    // Thirty steps cover the whole 0.5 s, so the extremes are gathered over the entire punch and
    // the checks after the loop see the finished state.
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        float dy = p.LocalPosition().y - startP.y;
        highest = std::max(highest, dy);
        lowest = std::min(lowest, dy);
        smallestScale = std::min(smallestScale, s.LocalScale().x);
        widestTurn = std::max(widestTurn, Quat::Angle(r.LocalRotation(), startR));
    }
    EXPECT_GT(highest, 0.5f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, -0.2f);                    // elasticity 1 swings back past the start
    EXPECT_GE(smallestScale, startS.x - 1e-6f);  // elasticity 0 never goes below it
    EXPECT_GT(widestTurn, 10.0f);
    // Exact equality is intended: the last update has to write back the stored start value, since
    // a sum of offsets could leave rounding errors that build up over repeated punches.
    EXPECT_EQ(p.LocalPosition(), startP);
    EXPECT_EQ(r.LocalRotation(), startR);
    EXPECT_EQ(s.LocalScale(), startS);
}

TEST_F(Motions, RewoundPunchRestartsFromTheRestingValue) {
    Transform& model = MakeTransform();
    for (int shot = 0; shot < 3; ++shot) {
        // The rewind must come before the new punch. It puts the scale back to 1 while the
        // previous punch is only 0.15 s in; without it the next punch would take the displaced
        // scale as its resting value.
        Tweens::Rewind(model);
        EXPECT_EQ(model.LocalScale(), Vec3(1, 1, 1));
        Tweens::PunchScale(model, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1.0f);
        Run(0.15);
    }
    Tweens::Kill(model);
    Tweens::Rewind(model);
    EXPECT_NE(model.LocalScale(), Vec3(1, 1, 1));  // killed, not rewound: left mid-punch
}
