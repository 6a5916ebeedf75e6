// The hands controller as the finger drives it: the hand following the finger, locks gathered
// as the aim sweeps over targets, homing and straight releases, and the tap-to-throw hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/services/Haptics.h"
#include "game/data/Data.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerHand.h"
#include "game/player/PlayerHands.h"
#include "tests/support/Expectations.h"
#include "tests/support/GameWorld.h"

namespace {

using engine::HapticKind;
using engine::Vec3;
using game::Ball;
using game::BallWeight;
using game::GameEventType;

// MakeHands comes first in each test, because it sets the rig, camera and hand that the other
// helpers use. After that BallInHand loads the hand, TargetAt with AimedAt puts enemies where a
// given finger position will aim, and Finger plays the touch frame by frame.
class PlayerHandsTest : public testsupport::GameWorld {
  protected:
    void WriteTestContent(testsupport::TempAssets& a) override {
        // The main scene's camera and hands: the hand hangs under the camera, its aim point just
        // above the ball it holds.
        a.Write("templates/TestHands.template.json", R"({
            "name": "TestHands",
            "components": [{"type": "InputManager"}],
            "children": [
                {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
                 "components": [{"type": "Camera", "_fieldOfView": 60}],
                 "children": [{"name": "Hands", "components": [
                    {"type": "PlayerHands", "_targetingMode": "Single", "_rightHand": "Main Camera/Hands/RightHand",
                     "_lockOnRayPoint": "Main Camera/Hands/RightHand/RayPoint", "_rightHandIdlingPos": "Main Camera/Hands/Rest"}],
                    "children": [
                        {"name": "Rest", "transform": {"position": [0.3, -0.5, 1.8]}},
                        {"template": "RightHand", "name": "RightHand", "transform": {"position": [0.3, -0.5, 1.8]},
                         "children": [{"name": "RayPoint", "transform": {"position": [0, 0.3, 0.2]}}]}
                    ]}]}
            ]
        })");
        // Differs from TestHands in the targeting mode, so a different set of locks can be put
        // down to the mode.
        a.Write("templates/TestHandsMultiple.template.json", R"({
            "template": "TestHands", "name": "TestHandsMultiple",
            "overrides": {"Main Camera/Hands": {"components": {"PlayerHands": {"_targetingMode": "Multiple"}}}}
        })");
        // The same camera and resting place, but with the tap-to-throw component and no ray point,
        // since these hands throw along the tap itself.
        a.Write("templates/TestTapHands.template.json", R"({
            "name": "TestTapHands",
            "components": [{"type": "InputManager"}],
            "children": [
                {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
                 "components": [{"type": "Camera", "_fieldOfView": 60}],
                 "children": [{"name": "Hands", "components": [
                    {"type": "PlayerHandsTapToThrow", "_rightHand": "Main Camera/Hands/RightHand",
                     "_rightHandIdlingPos": "Main Camera/Hands/Rest"}],
                    "children": [
                        {"name": "Rest", "transform": {"position": [0.3, -0.5, 1.8]}},
                        {"template": "RightHand", "name": "RightHand", "transform": {"position": [0.3, -0.5, 1.8]}}
                    ]}]}
            ]
        })");
    }

    // A level with the given number of levels won before it (0, 1, 4 and 15 are tutorials).
    void Level(int cleared) {
        // The clear count and level name are stored before the LevelManager is made, so it finds
        // them whenever it reads them.
        game::Data::SetClearCount(cleared);
        game::Data::SetCurrentLevel("Stage-3");
        engine::SceneObject::Create("Level").AddComponent<game::LevelManager>();
    }
    // The default of 7 levels cleared is not a tutorial, so the ordinary throwing rules apply
    // unless a test asks otherwise.
    void MakeHands(const char* name = "TestHands", int cleared = 7) {
        // The size is set before the camera exists because the tests give finger positions in
        // pixels. On this portrait screen (270, 480) is the centre.
        engine::Screen::SetSize(540, 960);
        Level(cleared);
        engine.GetSystem<engine::InputSystem>().SetTouchScreen(true);
        rig = &Make(name, Vec3::Zero());
        // The main camera is part of the rig, so it can be looked up only after the rig is made.
        camera = engine::Camera::Main();
        hand = rig->GetTransform()
                   .Find("Main Camera/Hands/RightHand")
                   ->GetSceneObject()
                   .GetComponent<game::PlayerHand>();
        // The components get one frame of life before they hear that the level has started.
        Steps(1);
        game::InGameEvents::Trigger(GameEventType::LevelStart);
    }
    // MakeHands sets the screen size through a static call, so it is put back for the tests that
    // follow.
    void TearDown() override { engine::Screen::Reset(); }
    // Looked up afresh on each call, because the looping tests destroy the rig and build another.
    game::PlayerHands& hands() {
        return *rig->GetTransform()
                    .Find("Main Camera/Hands")
                    ->GetSceneObject()
                    .GetComponent<game::PlayerHands>();
    }
    Ball& BallInHand(BallWeight weight = BallWeight::Medium) {
        hand->GenerateBall();
        Ball& ball = *hand->GrabbedBall();
        ball.SetWeight(weight);
        return ball;
    }

    // Where the aim looks when the finger rests at (x, y) pixels: the lock sphere of a target
    // put there, 10 units out, is what the ray meets.
    Vec3 AimedAt(float x, float y) {
        // Repeats the hand's placement: 4 units in front of the camera under the finger, raised by
        // 0.35. The next line adds the RayPoint offset from the template, so the two must change
        // together. With the finger at the screen centre and the camera at (0, 1.6, 0), the hand
        // is at (0, 1.95, 4) and the ray point at (0, 2.25, 4.2).
        const Vec3 handAt = camera->ScreenToWorldPoint(Vec3(x, y, 4)) + Vec3(0, 0.35f, 0);
        const Vec3 rayPoint = handAt + camera->GetTransform().Rotation() * Vec3(0, 0.3f, 0.2f);
        const Vec3 eye = camera->GetTransform().Position();
        // The aim runs from the eye through the ray point, not from the hand. For the centre
        // example the direction is (0, 0.65, 4.2), of length 4.25, so the point 10 units out is
        // about (0, 3.13, 9.88).
        return eye + (rayPoint - eye).Normalized() * 10.0f;
    }
    // A one-health test enemy whose lock sphere is centred on `point`.
    game::EnemyCore& TargetAt(const Vec3& point) {
        // The lock sphere sits 1.2 above the enemy's origin, so the enemy is placed that much
        // lower.
        game::EnemyCore& enemy = Enemy(point - Vec3(0, 1.2f, 0));
        enemy.StartAction();  // its phase has begun: it can be locked
        return enemy;
    }

    void Finger(const char* step, float x, float y, int holdFrames = 1) {
        engine::InputSystem& in = engine.GetSystem<engine::InputSystem>();
        const std::string s = step;
        // Down, move and up pass the same leading ids, so together they form one continuous touch.
        // The queued event is taken up by the steps that follow, which is why at least one frame
        // is run by default.
        if (s == "down") in.QueueFingerDown(1, 0, {x, y});
        if (s == "move") in.QueueFingerMove(1, 0, {x, y});
        if (s == "up") in.QueueFingerUp(1, 0, {x, y});
        Steps(holdFrames);
    }
    std::vector<HapticKind> Pulses() {
        std::vector<HapticKind> kinds;
        for (auto& p : engine.GetSystem<engine::Haptics>().Pulses())
            kinds.push_back(p.kind);
        return kinds;
    }

    engine::SceneObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    game::PlayerHand* hand = nullptr;
};

TEST_F(PlayerHandsTest, TheHandFollowsTheFingerAndGoesBackToRestWhenItLifts) {
    MakeHands();
    // The hand eases towards the finger instead of jumping, so it gets 30 frames to settle before
    // its place is compared.
    Finger("down", 400, 300, 30);
    const Vec3 under = camera->ScreenToWorldPoint(Vec3(400, 300, 4)) + Vec3(0, 0.35f, 0);
    EXPECT_TRUE(testsupport::Near(hand->GetTransform().Position(), under, 0.01f));
    Finger("up", 400, 300, 40);
    const Vec3 rest = rig->GetTransform().Find("Main Camera/Hands/Rest")->Position();
    EXPECT_TRUE(testsupport::Near(hand->GetTransform().Position(), rest, 0.01f));
}

TEST_F(PlayerHandsTest, ASweepLocksTheLastTargetOrEveryTargetForAHeavyBallInMultipleMode) {
    struct Case {
        const char* hands;
        BallWeight weight;
        std::vector<int> locked;  // which of the three targets stay locked, in lock order
    } cases[] = {
        {"TestHands", BallWeight::Medium, {2}},
        {"TestHands", BallWeight::Heavy, {2}},
        {"TestHandsMultiple", BallWeight::Medium, {2}},
        {"TestHandsMultiple", BallWeight::Heavy, {0, 1, 2}},
    };
    // Only multiple mode together with a heavy ball keeps the whole sweep; the other three
    // combinations end with the last target, index 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hands) + (c.weight == BallWeight::Heavy ? " heavy" : " medium"));
        MakeHands(c.hands);
        BallInHand(c.weight);
        const float xs[] = {120, 270, 420};
        std::vector<game::LockOnTarget*> targets;
        for (float x : xs)
            targets.push_back(TargetAt(AimedAt(x, 380))
                                  .GetSceneObject()
                                  .GetTransform()
                                  .Find("LockOn")
                                  ->GetSceneObject()
                                  .GetComponent<game::LockOnTarget>());
        // Cleared after the setup, so the count below holds pulses from the sweep alone.
        engine.GetSystem<engine::Haptics>().ClearPulses();
        Finger("down", xs[0], 380, 30);
        // Goes from 120 to 420 in 20 moves of 15 pixels with two frames at each stop, and passes
        // exactly over 270. Small moves keep the trailing hand from skipping the middle target.
        for (float x = xs[0]; x <= xs[2]; x += 15)
            Finger("move", x, 380, 2);
        // Lets the hand catch up with the finger, so the last target is really under the aim.
        Finger("move", xs[2], 380, 30);
        std::vector<int> locked;
        // Turns the locked pointers into places in the targets list. A lock on something else
        // would give 3, which no case expects.
        for (auto& ref : hands().LockedTargets())
            locked.push_back(
                static_cast<int>(std::find(targets.begin(), targets.end(), ref.Get()) - targets.begin()));
        EXPECT_EQ(locked, c.locked);
        // Three pulses are expected in single mode too: the aim locks each target as it passes,
        // and a new lock replaces the one before.
        EXPECT_EQ(Pulses(), std::vector<HapticKind>(3, HapticKind::LightImpact))
            << "one light pulse per lock";
        Finger("up", xs[2], 380, 1);
        // The rig carries the main camera and the enemies stand where the next case puts its own,
        // so both go before the loop continues.
        engine::DestroyImmediate(*rig);
        for (auto* t : targets)
            engine::DestroyImmediate(t->GetTransform().Parent()->GetSceneObject());
        Steps(1);
    }
}

TEST_F(PlayerHandsTest, AHeavyMultipleThrowVisitsItsTargetsInSweepOrder) {
    MakeHands("TestHandsMultiple");
    Ground();
    BallInHand(BallWeight::Heavy);
    // Swept right to left: the ball must follow that order, not the targets' places.
    const float xs[] = {420, 270, 120};
    // Filled in the order of xs, so an enemy's index is its place in the sweep, with 0 on the
    // right.
    std::vector<game::EnemyCore*> enemies;
    for (float x : xs)
        enemies.push_back(&TargetAt(AimedAt(x, 380)));
    Finger("down", xs[0], 380, 30);
    for (float x = xs[0]; x >= xs[2]; x -= 15)
        Finger("move", x, 380, 2);
    Finger("move", xs[2], 380, 30);
    ASSERT_EQ(hands().LockedTargets().size(), 3u);
    Finger("up", xs[2], 380, 1);
    std::vector<int> deathOrder;
    // Gives the ball up to 240 frames, 4.8 s, and stops early once the third enemy is dead.
    for (int frame = 0; frame < 240 && deathOrder.size() < 3; ++frame) {
        Steps(1);
        // Looks at the enemies after every frame and enters one when it is first found dead; the
        // search keeps it from being entered again.
        for (int i = 0; i < 3; ++i)
            if (enemies[i]->IsDead() &&
                std::find(deathOrder.begin(), deathOrder.end(), i) == deathOrder.end())
                deathOrder.push_back(i);
    }
    // As the indices run from right to left, 0, 1, 2 means the ball followed the locks and not the
    // positions.
    EXPECT_EQ(deathOrder, (std::vector<int>{0, 1, 2}));
    // The locks are used up by the throw, so none carries over to the next aim.
    EXPECT_TRUE(hands().LockedTargets().empty());
}

TEST_F(PlayerHandsTest, AReleaseWithoutALockThrowsTwelveUnitsOnOrKeepsTheBallInATutorial) {
    // 7 is an ordinary level and 0 the first tutorial; the same release must throw in one and not
    // in the other.
    for (int cleared : {7, 0}) {
        SCOPED_TRACE(cleared);
        MakeHands("TestHands", cleared);
        Ball& ball = BallInHand();
        Finger("down", 300, 300, 30);
        const Vec3 from = hand->GetTransform().Position();
        // With no lock the aim is the line from the eye through the hand, carried on 12 units past
        // the hand.
        const Vec3 aim = from + (from - camera->GetTransform().Position()).Normalized() * 12.0f;
        // Forgets what happened up to here, so the counts belong to the release.
        events.events.clear();
        Finger("up", 300, 300, 1);
        if (cleared == 0) {
            // A second is 50 frames, far more than the 10-frame wind-up, so a throw that had been
            // started would show by now.
            Seconds(1.0f);
            EXPECT_TRUE(hand->HasBall()) << "the first level's throw waits for a target";
            EXPECT_EQ(events.Count(GameEventType::BallWillThrow), 0);
        } else {
            // The hand fires at the point two above the aim (as for every targeted throw).
            float nearest = 1e9f;
            // At a distance of about 12 and a power near 2.6 the ball moves roughly 0.6 units a
            // frame. It can pass the point between two frames, so the closest distance is kept and
            // not an exact hit.
            for (int i = 0; i < 90; ++i) {
                Steps(1);
                nearest =
                    std::min(nearest, Vec3::Distance(ball.GetTransform().Position(), aim + Vec3(0, 2, 0)));
            }
            EXPECT_LT(nearest, 1.0f) << "within about two frames of its travel";
            EXPECT_EQ(events.Count(GameEventType::BallDidThrow), 1);
        }
        engine::DestroyImmediate(*rig);
        Steps(1);
    }
}

TEST_F(PlayerHandsTest, TapToThrowThrowsAlongTheTapOnceAndNeverAtABall) {
    MakeHands("TestTapHands");
    ASSERT_TRUE(hand->HasBall()) << "the tap-to-throw hand starts holding a ball";
    // A tap on a ball throws nothing.
    Ball& loose = *Make("Ball", camera->ScreenToWorldPoint(Vec3(270, 480, 8))).GetComponent<Ball>();
    // Keeps the ball hanging under the pixel that is tapped next.
    loose.Body()->SetUseGravity(false);
    Steps(2);
    Finger("down", 270, 480, 2);
    // BallWillThrow comes at the very start of a throw, so 30 frames are plenty to show that the
    // tap started none.
    Finger("up", 270, 480, 30);
    EXPECT_TRUE(hand->HasBall());
    EXPECT_EQ(events.Count(GameEventType::BallWillThrow), 0);
    // Taken away so that the later taps and the thrown ball cannot meet it.
    engine::DestroyImmediate(loose.GetSceneObject());

    // A tap on the empty sky throws at the point 20 units along the tap's ray, two above it.
    Ball& ball = *hand->GrabbedBall();
    const engine::Ray ray = camera->ScreenPointToRay(Vec3(400, 800, 0));
    const Vec3 aim = camera->GetTransform().Position() + ray.direction.Normalized() * 20.0f + Vec3(0, 2, 0);
    Finger("down", 400, 800, 2);
    Finger("up", 400, 800, 1);
    float nearest = 1e9f;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        nearest = std::min(nearest, Vec3::Distance(ball.GetTransform().Position(), aim));
    }
    EXPECT_LT(nearest, 1.0f) << "within about two frames of its travel";
    // The hand has nothing left to throw until it catches a ball.
    Finger("down", 300, 700, 2);
    Finger("up", 300, 700, 30);
    // The count covers the whole test: none from the tap on the ball, one from the tap on the sky,
    // and none from this tap with an empty hand.
    EXPECT_EQ(events.Count(GameEventType::BallWillThrow), 1);
}

}  // namespace
