// The hand: catching a free enemy ball, deflecting when busy (and the heavy burst), balls of
// others bouncing off, and the throw's timing and power, with the shipped hand and ball.
#include <gtest/gtest.h>

#include "engine/audio/SoundEffects.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/Haptics.h"
#include "game/core/TagName.h"
#include "game/player/PlayerHand.h"
#include "game/ui/PlayingWindowHandler.h"
#include "tests/support/GameWorld.h"

using engine::HapticKind;
using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::BallWeight;
using game::GameEventType;
using game::PlayerHand;

namespace {

// Runs the hand's throw routines as a controller would.
class Runner : public engine::Component {};

// The tests read the hand's behaviour from outside: the recorded game events, the window's round
// XP, the haptic pulses and the state of the ball itself. The hand stands at (0, 1, 0) and nothing
// drives it, so the throws need the separate runner.
class PlayerHandTest : public testsupport::GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        playing = &PlayingWindow();
        hand = Make("RightHand", {0, 1, 0}).GetComponent<PlayerHand>();
        // StartThrow and StartHomingThrow hand back a routine, which makes progress once a
        // component has started it.
        runner = &engine::SceneObject::Create("Runner").AddComponent<Runner>();
    }

    // An enemy's ball flying straight at the hand from 6 units ahead.
    Ball& Incoming(float sideways = 0.0f, BallOwner owner = BallOwner::Enemy) {
        // Sideways shifts the start but not the aim, so a shifted ball still converges on (0,
        // 1.15, 0), just above the hand's origin.
        Ball& ball = HeldBall({sideways, 1.15f, 6}, owner);
        ball.Fire({0, 1.15f, 0}, 2.0f);
        // Start and aim share the height 1.15, so without gravity the ball arrives level instead
        // of dropping on its way.
        ball.Body()->SetUseGravity(false);
        return ball;
    }
    std::vector<HapticKind> Haptics() {
        std::vector<HapticKind> kinds;
        // Pulses pile up in order until ClearPulses, so comparing the list checks kind, number and
        // sequence at once.
        for (auto& p : engine.GetSystem<engine::Haptics>().Pulses())
            kinds.push_back(p.kind);
        return kinds;
    }

    game::PlayingWindowHandler* playing = nullptr;
    PlayerHand* hand = nullptr;
    Runner* runner = nullptr;
};

TEST_F(PlayerHandTest, FreeHandCatchesAnEnemyBallAtItsHoldingPoint) {
    Ball& ball = Incoming();
    Seconds(0.5f);
    ASSERT_EQ(hand->GrabbedBall(), &ball);
    EXPECT_TRUE(hand->HasBall());
    EXPECT_TRUE(ball.IsHeld());
    EXPECT_EQ(ball.Owner(), BallOwner::Player);
    EXPECT_EQ(ball.GetTransform().Parent(), hand->GrabbedBallPos());
    EXPECT_EQ(ball.GetTransform().LocalPosition(), Vec3::Zero());
    // A catch is worth 200 XP; the deflection test below counts on from this sum.
    EXPECT_EQ(playing->TotalRoundXP(), 200);
    EXPECT_EQ(events.Count(GameEventType::BallCaught), 1);
    EXPECT_EQ(events.Count(GameEventType::FeverBallCaught), 0);
    EXPECT_EQ(Haptics(), std::vector<HapticKind>{HapticKind::HeavyImpact});
    EXPECT_EQ(engine::SoundEffects::PlayedNames().back(), "SE/Soccer Ball Catch 09");
}

TEST_F(PlayerHandTest, CatchingAFeverBallAlsoAnnouncesTheFever) {
    assets.Write(
        "templates/FeverBall.template.json",
        R"({"template": "Ball", "name": "FeverBall", "overrides": {"": {"components": {"Ball": {"IsFeverBall": true}}}}})");
    Ball& ball = *Make("FeverBall", {0, 1.15f, 6}).GetComponent<Ball>();
    // Incoming's ball comes from HeldBall, which takes no template, so the same flight is set up
    // by hand: owner first, then held, then fired.
    ball.SetOwner(BallOwner::Enemy);
    ball.Grabbed();
    ball.Fire({0, 1.15f, 0}, 2.0f);
    ball.Body()->SetUseGravity(false);
    Seconds(0.5f);
    ASSERT_EQ(hand->GrabbedBall(), &ball);
    ASSERT_EQ(events.Count(GameEventType::BallCaught), 1);
    EXPECT_EQ(events.Count(GameEventType::FeverBallCaught), 1);
    // The plain catch must be announced first. A missing fever event would give end() and still
    // pass this comparison, so its count is checked separately above.
    EXPECT_LT(std::find(events.events.begin(), events.events.end(), GameEventType::BallCaught),
              std::find(events.events.begin(), events.events.end(), GameEventType::FeverBallCaught));
}

TEST_F(PlayerHandTest, BusyHandDeflectsLevelAlongForwardAndTheHeavyBurstComesOnce) {
    Ball& held = Incoming();
    Seconds(0.5f);
    ASSERT_EQ(hand->GrabbedBall(), &held);
    // Drops the catch's own heavy pulse, so that the lists below hold deflections alone.
    engine.GetSystem<engine::Haptics>().ClearPulses();

    Ball& second = Incoming(0.1f);
    Seconds(0.5f);
    EXPECT_EQ(hand->GrabbedBall(), &held);  // keeps its ball
    EXPECT_EQ(second.Owner(), BallOwner::None);
    Vec3 v = second.Body()->Velocity();
    EXPECT_NEAR(v.y, 0.0f, 0.5f);  // level (gravity pulls a little after the bounce)
    EXPECT_NEAR(v.z, 16.0f, 0.5f);
    // Deflecting makes the held ball heavy. That change brings the one HeavyImpact, after the
    // MediumImpact of the deflection, and the XP goes from 200 to 300.
    EXPECT_EQ(held.Weight(), BallWeight::Heavy);
    EXPECT_EQ(playing->TotalRoundXP(), 300);
    EXPECT_EQ(Haptics(), (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::HeavyImpact}));

    Incoming(-0.1f);
    Seconds(0.5f);
    // The list was not cleared, so it still begins with the first deflection. The second adds just
    // a MediumImpact, because the held ball is already heavy.
    EXPECT_EQ(Haptics(), (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::HeavyImpact,
                                                  HapticKind::MediumImpact}));
    EXPECT_EQ(playing->TotalRoundXP(), 400);
}

TEST_F(PlayerHandTest, BallsOfThePlayerOrOfNobodyBounceOff) {
    for (BallOwner owner : {BallOwner::Player, BallOwner::None}) {
        Ball& ball = Incoming(0.0f, owner);
        Seconds(0.5f);
        EXPECT_FALSE(hand->HasBall());
        EXPECT_NE(ball.Owner(), BallOwner::Enemy);
        // The next owner's ball flies the same path, so this one has to be gone first; the step
        // lets the removal take effect.
        engine::Destroy(ball.GetSceneObject());
        Steps(1);
    }
    EXPECT_EQ(playing->TotalRoundXP(), 0);
    EXPECT_EQ(events.Count(GameEventType::BallCaught), 0);
}

TEST_F(PlayerHandTest, ThrowPowerComesFromTheDistanceAndTheBallAimsTwoAboveTheTarget) {
    // Puts a ball of the player's straight into the hand, so no catch is needed before a throw.
    hand->GenerateBall();
    Ball* ball = hand->GrabbedBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Owner(), BallOwner::Player);
    // The hand releases at its wind-up point: put the target 12 units from there.
    const Vec3 release = hand->GetTransform().Find("ThrowStartPos")->Position();
    const Vec3 target = release + Vec3(0, 0, 12);
    runner->StartRoutine(hand->StartThrow(target, 0.0f));
    Steps(10);  // the 0.2 s wind-up
    ASSERT_FALSE(ball->IsHeld());
    // Read on the release frame, so that the expected velocity starts from where the ball really
    // is.
    const Vec3 from = ball->GetTransform().Position();
    // From the release point the offset is (0, 2, 12), which gives a velocity of (0, 5.2, 31.2).
    // The power uses the 12 units to the target itself, not the slightly longer way to the raised
    // point.
    const Vec3 expected = (target + Vec3(0, 2, 0) - from) * 2.6f;  // power 12 x 0.05 + 2
    const Vec3 v = ball->Body()->Velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-2f);
    EXPECT_NEAR(v.y, expected.y, 1e-2f);
    EXPECT_NEAR(v.z, expected.z, 1e-2f);
}

TEST_F(PlayerHandTest, WillThrowComesAtTheStartAndDidThrowAtTheEndOfTheFollowThrough) {
    hand->GenerateBall();
    Ball* ball = hand->GrabbedBall();
    runner->StartRoutine(hand->StartThrow({0, 1, 12}, 0.0f));
    // No frame has been stepped yet: starting the routine runs it far enough to announce the throw
    // at once.
    EXPECT_EQ(events.Count(GameEventType::BallWillThrow), 1);
    EXPECT_TRUE(hand->IsThrowing());
    int leftAt = -1, didAt = -1;
    // Both frames are noted the first time they are seen, and -1 means not yet. The limit of 40
    // ends the loop even if DidThrow never comes.
    for (int frame = 1; frame <= 40 && didAt < 0; ++frame) {
        Steps(1);
        if (leftAt < 0 && !ball->IsHeld()) leftAt = frame;
        if (events.Count(GameEventType::BallDidThrow) == 1) didAt = frame;
    }
    EXPECT_EQ(leftAt, 10);  // 0.2 s of 0.02 s frames
    // Another 10 frames, or 0.2 s, of follow-through after the release; only then is the hand free
    // and empty.
    EXPECT_EQ(didAt, 20);
    EXPECT_FALSE(hand->IsThrowing());
    EXPECT_EQ(hand->GrabbedBall(), nullptr);
}

TEST_F(PlayerHandTest, ThrowOfABallThatIsGoneStillEndsWithDidThrow) {
    hand->GenerateBall();
    // The ball disappears before the routine starts, so the throw has nothing to release from its
    // first frame on.
    engine::DestroyImmediate(hand->GrabbedBall()->GetSceneObject());
    runner->StartRoutine(hand->StartThrow({0, 1, 12}, 0.0f));
    // Longer than the 20 frames a full throw takes.
    Steps(25);
    EXPECT_EQ(events.Count(GameEventType::BallDidThrow), 1);
    EXPECT_FALSE(hand->IsThrowing());
}

TEST_F(PlayerHandTest, HomingThrowSendsTheBallOverItsTargets) {
    game::EnemyCore& enemy = Enemy({0, 0, 20});
    hand->GenerateBall();
    Ball* ball = hand->GrabbedBall();
    runner->StartRoutine(
        hand->StartHomingThrow({engine::Ref<engine::Transform>(enemy.GetLockOnTarget()->GetTransform())}));
    // The homing throw has the same 10-frame wind-up, so the ball has just left the hand here.
    Steps(10);
    EXPECT_EQ(ball->Trajectory(), game::BallTrajectory::Homing);
    EXPECT_FLOAT_EQ(ball->HomingSpeed(), 30.0f);
}

}  // namespace
