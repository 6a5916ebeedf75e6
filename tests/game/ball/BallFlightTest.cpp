// Ball flight: holding, straight throws, arcs, homing over targets, reflections, heavy periods
// and looks, in a headless world with the shipped ball template.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game/data/Data.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::BallTrajectory;
using game::BallWeight;
using game::GameEventType;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class BallFlightTest : public testsupport::GameWorld {};

TEST_F(BallFlightTest, HeldBallIsFrozenTriggerAndOnlyAHeldBallCanBeFired) {
    Ball& ball = HeldBall({0, 1, 0}, BallOwner::Player);
    EXPECT_TRUE(ball.IsHeld());
    EXPECT_TRUE(ball.Collider()->IsTrigger());
    Steps(10);
    ExpectNear(ball.GetTransform().Position(), {0, 1, 0}, 1e-4f);  // no falling while held

    ball.Fire({0, 1, 10}, 2.0f);
    EXPECT_FALSE(ball.IsHeld());
    EXPECT_FALSE(ball.Collider()->IsTrigger());
    ExpectNear(ball.Body()->Velocity(), {0, 0, 20}, 1e-3f);
    ball.Fire({0, 1, 10}, 2.0f);  // no longer held: ignored
    ExpectNear(ball.Body()->Velocity(), {0, 0, 20}, 1e-3f);
}

TEST_F(BallFlightTest, ThrowPowerIsTheInverseFlightTimeAndSpeedyDoublesIt) {
    struct Case {
        bool speedy;
        float power;
        Vec3 target;
        Vec3 velocity;
    };
    const Case cases[] = {
        {false, 2.0f, {0, 1, 10}, {0, 0, 20}},
        {true, 2.0f, {0, 1, 10}, {0, 0, 40}},
        {false, 0.5f, {4, 1, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Ball& ball = HeldBall({0, 1, 0}, BallOwner::Player);
        if (c.speedy) ball.SetSpeedy();
        ball.Fire(c.target, c.power);
        ExpectNear(ball.Body()->Velocity(), c.velocity, 1e-3f);
        engine::Destroy(ball.GetSceneObject());
        Steps(1);
    }
}

TEST_F(BallFlightTest, ArcPassesItsApexAndArrivesDriftingAtItsSpeedOwnedByNobody) {
    Ball& ball = HeldBall({0, 0, 0}, BallOwner::Enemy);
    ball.FireUsingTween({0, 0, 20}, 2.0f);
    EXPECT_TRUE(ball.IsOnArc());
    EXPECT_TRUE(ball.TouchArea()->Enabled());
    float highest = -1.0f;
    Vec3 atHalf{};
    for (int i = 1; i <= 100; ++i) {
        Steps(1);
        highest = std::max(highest, ball.GetTransform().Position().y);
        if (i == 50) atHalf = ball.GetTransform().Position();
    }
    ExpectNear(atHalf, {0, 1, 10}, 0.05f);
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    Steps(2);
    EXPECT_FALSE(ball.IsOnArc());
    EXPECT_EQ(ball.Owner(), BallOwner::None);
    // It flies on at its arrival speed (the path is a bit longer than 20 units) and does not fall.
    Vec3 v = ball.Body()->Velocity();
    EXPECT_GT(v.z, 9.5f);
    EXPECT_LT(v.y, 0.0f);
    const float y = ball.GetTransform().Position().y;
    Steps(10);
    EXPECT_NEAR(ball.Body()->Velocity().y, v.y, 1e-3f);
    EXPECT_LT(ball.GetTransform().Position().y, y);
}

TEST_F(BallFlightTest, FeverBallAnnouncesItselfWhenItsArcStarts) {
    assets.Write(
        "templates/FeverBall.template.json",
        R"({"template": "Ball", "name": "FeverBall", "overrides": {"": {"components": {"Ball": {"IsFeverBall": true}}}}})");
    Ball& ball = *Make("FeverBall", {0, 1, 0}).GetComponent<Ball>();
    ball.SetOwner(BallOwner::Enemy);
    ball.Grabbed();
    ball.FireUsingTween({0, 1, 10}, 1.0f);
    EXPECT_EQ(events.Count(GameEventType::EnemyWillThrowFeverBall), 1);
}

TEST_F(BallFlightTest, ReflectSendsTheBallOffAtSixteenTimesTheDirection) {
    Ball& ball = HeldBall({0, 3, 0}, BallOwner::None);
    ball.UnGrabbed();
    ball.Reflect({0.3f, 0, 1});
    ExpectNear(ball.Body()->Velocity(), {4.8f, 0, 16}, 1e-3f);
    EXPECT_EQ(events.Count(GameEventType::BallReflected), 0);  // nobody's, not homing: no event
}

TEST_F(BallFlightTest, ReflectingAnEnemyBallInMidArcOrAHomingBallIsAReflection) {
    Ball& arc = HeldBall({0, 1, 0}, BallOwner::Enemy);
    arc.FireUsingTween({0, 1, 20}, 2.0f);
    Steps(5);
    arc.Reflect({0, 0, 1});
    EXPECT_EQ(events.Count(GameEventType::BallReflected), 1);
    EXPECT_EQ(arc.Owner(), BallOwner::None);
    EXPECT_FALSE(arc.IsOnArc());
    EXPECT_FALSE(arc.TouchArea()->Enabled());

    game::EnemyCore& target = Enemy({0, 0, 30});
    Ball& homing = HeldBall({3, 1, 0}, BallOwner::Player);
    homing.SetHomingTargets({engine::Ref<engine::Transform>(target.GetLockOnTarget()->GetTransform())}, 30);
    homing.Reflect({0, 0, -1});
    EXPECT_EQ(events.Count(GameEventType::BallReflected), 2);
    EXPECT_EQ(homing.Trajectory(), BallTrajectory::Normal);
}

TEST_F(BallFlightTest, HomingVisitsTargetsInOrderSkippingDeadOnesAtHalfSpeedAfterTheFirst) {
    // Three enemies far apart; kills come from outside the ball (as any kill advances every
    // homing ball).
    game::EnemyCore& a = Enemy({-20, 0, 40});
    game::EnemyCore& b = Enemy({0, 0, 40});
    game::EnemyCore& c = Enemy({20, 0, 40});
    auto lock = [](game::EnemyCore& e) {
        return engine::Ref<engine::Transform>(e.GetLockOnTarget()->GetTransform());
    };
    Ball& ball = HeldBall({0, 1, 0}, BallOwner::Player);
    ball.SetHomingTargets({lock(a), lock(b), lock(c)}, 30);
    Steps(3);
    EXPECT_EQ(ball.CurrentHomingTarget(), &a.GetLockOnTarget()->GetTransform());
    EXPECT_NEAR(ball.LastVelocity().Magnitude(), 30.0f, 0.5f);

    b.Death({});  // b dies first: the kill moves the ball on to b, finds it dead, goes to c
    EXPECT_EQ(ball.CurrentHomingTarget(), &c.GetLockOnTarget()->GetTransform());
    Steps(3);
    EXPECT_NEAR(ball.LastVelocity().Magnitude(), 15.0f, 0.5f);

    c.Death({});  // the kill while steering at the last target ends homing
    EXPECT_EQ(ball.Trajectory(), BallTrajectory::Normal);
    EXPECT_EQ(ball.Owner(), BallOwner::None);  // a medium ball belongs to nobody now
    const float y = ball.GetTransform().Position().y;
    Steps(20);
    EXPECT_LT(ball.GetTransform().Position().y, y - 0.1f);  // falls under gravity again
}

TEST_F(BallFlightTest, SpeedyHomingBallSteersAtTwiceItsSpeed) {
    game::EnemyCore& a = Enemy({0, 0, 40});
    Ball& ball = HeldBall({0, 1, 0}, BallOwner::Player);
    ball.SetSpeedy();
    ball.SetHomingTargets({engine::Ref<engine::Transform>(a.GetLockOnTarget()->GetTransform())}, 30);
    Steps(3);
    EXPECT_NEAR(ball.LastVelocity().Magnitude(), 60.0f, 1.0f);
}

TEST_F(BallFlightTest, HeavyThrowShowsItsTrailForTwoSecondsThenTurnsMediumAndOwnerless) {
    Ball& ball = HeldBall({0, 10, 0}, BallOwner::Player);
    ball.SetWeight(BallWeight::Heavy);
    EXPECT_FLOAT_EQ(ball.Body()->Mass(), 300.0f);
    ball.Fire({0, 30, 10}, 0.5f);
    auto& trail = *ball.GetSceneObject()
                       .GetTransform()
                       .Find("Trail")
                       ->GetSceneObject()
                       .GetComponent<engine::ParticleEffect>();
    EXPECT_TRUE(trail.IsEmitting());
    Seconds(1.9f);
    EXPECT_EQ(ball.Weight(), BallWeight::Heavy);
    Seconds(0.2f);
    EXPECT_EQ(ball.Weight(), BallWeight::Medium);
    EXPECT_EQ(ball.Owner(), BallOwner::None);
    EXPECT_FALSE(trail.IsEmitting());
    EXPECT_FLOAT_EQ(ball.Body()->Mass(), 1.0f);
}

TEST_F(BallFlightTest, ThrownBallsAreRemovedAfterFiveSecondsAndArcsAreNot) {
    Ball& thrown = HeldBall({0, 50, 0}, BallOwner::Player);
    Ball& arc = HeldBall({5, 50, 0}, BallOwner::Enemy);
    engine::Ref<Ball> thrownRef(thrown), arcRef(arc);
    thrown.Fire({0, 60, 5}, 1.0f);
    arc.FireUsingTween({5, 50, 5}, 0.5f);
    Seconds(4.9f);
    EXPECT_TRUE(thrownRef);
    Seconds(0.2f);
    EXPECT_FALSE(thrownRef);
    EXPECT_TRUE(arcRef);
}

TEST_F(BallFlightTest, HomingCancelsTheEarlierDestroyTimer) {
    game::EnemyCore& far = Enemy({0, 0, 400});
    Ball& ball = HeldBall({0, 1, 0}, BallOwner::Player);
    engine::Ref<Ball> ref(ball);
    // A magnet takes a thrown ball 3 s into its flight: its own 5 s timer restarts then.
    ball.Fire({0, 1, 1}, 0.1f);
    Seconds(3.0f);
    ball.SetHomingTargets({engine::Ref<engine::Transform>(far.GetLockOnTarget()->GetTransform())}, 1);
    Seconds(4.9f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(BallFlightTest, SkinChangeSwapsTheModelAndAStoredSkinOutOfRangeShowsSkinZero) {
    Ball& ball = HeldBall({0, 1, 0}, BallOwner::Player);
    auto* models = ball.GetSceneObject().GetTransform().Find("BallModels");
    auto active = [&] {
        int shown = -1;
        for (int i = 0; i < models->ChildCount(); ++i)
            if (models->GetChild(i)->GetSceneObject().ActiveSelf()) shown = shown == -1 ? i : -2;
        return shown;
    };
    EXPECT_EQ(active(), 0);
    game::Data::SetCurrentBallSkin(3);
    game::InGameEvents::Trigger(GameEventType::BallSkinChanged);
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(ball.Collider(), models->GetChild(3)->GetSceneObject().GetComponent<engine::SphereCollider>());

    game::Data::SetCurrentBallSkin(42);
    const int errors = log.ErrorCount();
    Ball& other = HeldBall({2, 1, 0}, BallOwner::Player);
    EXPECT_EQ(log.ErrorCount(), errors + 1);
    auto* otherModels = other.GetSceneObject().GetTransform().Find("BallModels");
    EXPECT_TRUE(otherModels->GetChild(0)->GetSceneObject().ActiveSelf());
}

TEST_F(BallFlightTest, BombAndBonusLooksSwapTheModelAndTheCollider) {
    Ball& bomb = HeldBall({0, 1, 0}, BallOwner::Enemy);
    bomb.SetBombState();
    EXPECT_TRUE(bomb.IsBomb());
    EXPECT_EQ(bomb.Collider()->GetSceneObject().Name(), "BombModel");
    Ball& bonus = HeldBall({2, 1, 0}, BallOwner::Player);
    bonus.SetBonusStageSkin();
    EXPECT_EQ(bonus.Collider()->GetSceneObject().Name(), "BonusModel");
    EXPECT_FALSE(bonus.GetSceneObject().GetTransform().Find("ResourceEffect")->GetSceneObject().ActiveSelf());
}

}  // namespace
