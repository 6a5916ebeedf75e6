// The ability selection and what each ability does to the caught ball or to incoming balls,
// and the bonus-level cannon's shots.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/Haptics.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/player/BallCannon.h"
#include "game/player/BigBallAbility.h"
#include "game/player/MagneticAbility.h"
#include "game/player/PlayerAbility.h"
#include "game/player/PlayerHand.h"
#include "game/player/PowerfulAbility.h"
#include "game/player/ShieldAbility.h"
#include "game/player/SpeedyAbility.h"
#include "game/ui/PlayingWindowHandler.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::BallWeight;
using game::GameEventType;

namespace {

// Checks what a selected ability does to a ball in the simulated world. Player stores the
// ability's index and builds a player from a template, Incoming sends an enemy ball, and after
// some simulated time the tests read the ball, the hand or the shield. The hand pointer belongs to
// the latest player and is valid only while that player exists, so the looping tests destroy one
// player at the end of a pass and let Player set the pointer again in the next. The cannon tests
// need no player and use a template of their own.
class AbilityTest : public testsupport::GameWorld {
  protected:
    // The order of the children under PlayerAbility is what gives the stored index its meaning: 0
    // None, 1 Shield, 2 Speedy, 3 Magnetic, 4 Powerful, 5 BigBall. The tests pass these numbers as
    // literals, so inserting or moving a child breaks them.
    void WriteTestContent(testsupport::TempAssets& a) override {
        // A small player: the shipped hand and one child per ability under the selection, in
        // the order the game authors them.
        a.Write("templates/TestPlayer.template.json", R"json({
            "name": "TestPlayer",
            "children": [
                {"template": "RightHand", "name": "RightHand", "transform": {"position": [0, 1, 0]}},
                {"name": "PlayerAbility", "components": [{"type": "PlayerAbility"}], "children": [
                    {"name": "None"},
                    {"name": "Shield", "layer": "Shield", "transform": {"position": [0, 1.2, 3]},
                     "components": [{"type": "BoxCollider", "_size": [3, 3, 0.2]},
                                    {"type": "MeshRenderer", "_mesh": "Cube", "_materials": ["Materials/Shield"]},
                                    {"type": "ShieldAbility", "_collider": "PlayerAbility/Shield",
                                     "_shieldMesh": "PlayerAbility/Shield"}]},
                    {"name": "Speedy", "components": [{"type": "SpeedyAbility", "_rightHand": "RightHand"}]},
                    {"name": "Magnetic", "layer": "MagneticArea",
                     "components": [{"type": "SphereCollider", "_isTrigger": true, "_radius": 3},
                                    {"type": "MagneticAbility", "_rightHand": "RightHand",
                                     "_magneticArea": "PlayerAbility/Magnetic"}]},
                    {"name": "Powerful", "components": [{"type": "PowerfulAbility", "_rightHand": "RightHand"}]},
                    {"name": "BigBall", "components": [{"type": "BigBallAbility", "_rightHand": "RightHand"}]}
                ]}
            ]
        })json");
        // Same player, but its hand also gets a reference to the big ball ability, which
        // TestPlayer leaves unset. The sparkle test depends on that link.
        a.Write("templates/TestHandWithBigBall.template.json", R"json({
            "template": "TestPlayer", "name": "TestHandWithBigBall",
            "overrides": {"RightHand": {"components": {"PlayerHand": {"_bigBallAbility": "PlayerAbility/BigBall"}}}}
        })json");
        // The muzzle is a child of the model, so whatever scales the model also moves the point
        // where balls are loaded.
        a.Write("templates/TestCannon.template.json", R"json({
            "name": "TestCannon",
            "components": [{"type": "BallCannon", "_loadedBallPos": "Model/Muzzle", "_model": "Model", "_ballTemplate": "Ball"}],
            "children": [{"name": "Model", "children": [{"name": "Muzzle", "transform": {"position": [0, 0, 0.5]}}]}]
        })json");
    }

    // The index is stored before the player is made, because the selection test looks at the
    // active children right after this returns, without a step in between.
    engine::SceneObject& Player(int ability, const std::string& name = "TestPlayer") {
        game::Data::SetCurrentAbility(ability);
        PlayingWindow();
        engine::SceneObject& player = Make(name, {0, 0, 0});
        hand = player.GetTransform().Find("RightHand")->GetSceneObject().GetComponent<game::PlayerHand>();
        return player;
    }
    engine::SceneObject& Child(engine::SceneObject& player, const char* path) {
        return player.GetTransform().Find(path)->GetSceneObject();
    }
    // Dividing 12 by the distance keeps the speed at 12 units per second from anywhere: over 6
    // units the factor is 2, over 8 it is 1.5. The two points must differ, since their distance is
    // the divisor. Gravity is switched off so that the ball keeps its height and arrives where it
    // was aimed.
    Ball& Incoming(const Vec3& from, const Vec3& to) {
        Ball& ball = HeldBall(from, BallOwner::Enemy);
        ball.Fire(to, 12.0f / Vec3::Distance(from, to));
        ball.Body()->SetUseGravity(false);
        return ball;
    }

    game::PlayerHand* hand = nullptr;
};

TEST_F(AbilityTest, TheStoredIndexSelectsOneChildAndAnIndexOutsideTheListSelectsNone) {
    const char* names[] = {"None", "Shield", "Speedy", "Magnetic", "Powerful", "BigBall"};
    for (int stored : {0, 2, 5, 9}) {
        // The log keeps counting across the passes, so each pass compares against its own starting
        // count.
        const int errors = log.ErrorCount();
        engine::SceneObject& player = Player(stored);
        EXPECT_EQ(log.ErrorCount(), errors + (stored > 5 ? 1 : 0));
        // Six children make 5 the last valid index. A stored 9 logs one error and leaves child 0,
        // None, as the active one.
        const int selected = stored > 5 ? 0 : stored;
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject& child = Child(player, (std::string("PlayerAbility/") + names[i]).c_str());
            EXPECT_EQ(child.ActiveSelf(), i == selected) << stored << " " << names[i];
            // None carries no ability component, so there is nothing to ask there.
            if (auto* ability = child.GetComponent<game::IPlayerAbility>()) {
                EXPECT_EQ(ability->Enabled(), i == selected) << stored << " " << names[i];
            }
        }
        engine::DestroyImmediate(player);
    }
}

TEST_F(AbilityTest, CaughtBallsTurnSpeedyHeavyOrBig) {
    struct Case {
        int ability;
        bool speedy;
        BallWeight weight;
        float scale;
    };
    // Each row differs from an ordinary ball (not speedy, medium, scale 1) in one trait, so an
    // ability that also changed another trait would fail.
    for (Case c : {Case{2, true, BallWeight::Medium, 1.0f}, Case{4, false, BallWeight::Heavy, 1.0f},
                   Case{5, false, BallWeight::Medium, 2.5f}}) {
        engine::SceneObject& player = Player(c.ability);
        // Six units at 12 per second take 0.5 s, which leaves about 0.7 s of the wait for what
        // follows the catch.
        Ball& ball = Incoming({0, 1.15f, 6}, {0, 1.15f, 0});
        Seconds(1.2f);  // the catch, and the big ball's 0.4 s growth
        ASSERT_EQ(hand->GrabbedBall(), &ball) << c.ability;
        EXPECT_EQ(ball.IsSpeedy(), c.speedy) << c.ability;
        EXPECT_EQ(ball.Weight(), c.weight) << c.ability;
        EXPECT_NEAR(ball.GetTransform().LocalScale().x, c.scale, 1e-3f) << c.ability;
        engine::DestroyImmediate(player);
    }
}

TEST_F(AbilityTest, BigBallAbilityLeavesOutTheCatchSparkle) {
    // Index 0 is the control: it must show the sparkle, otherwise its absence for index 5 would
    // prove nothing.
    for (int ability : {0, 5}) {
        engine::SceneObject& player = Player(ability, "TestHandWithBigBall");
        Incoming({0, 1.15f, 6}, {0, 1.15f, 0});
        Seconds(0.6f);
        ASSERT_TRUE(hand->HasBall());
        bool sparkle = false;
        for (engine::Transform* child : hand->GetTransform().Children())
            sparkle = sparkle || child->GetSceneObject().Name() == "CatchEffect";
        EXPECT_EQ(sparkle, ability != 5);
        engine::DestroyImmediate(player);
    }
}

TEST_F(AbilityTest, MagnetTurnsAnEnemyBallTowardsTheHandAtTwentyUnitsPerSecond) {
    Player(3);
    Ball& ball = Incoming({6, 1.2f, 4}, {6, 1.2f, -10});  // passing by, within 3 units of the hand
    // The fired path stays 6 units to the side and would never come into range. The new position
    // is about 2.7 units from the hand and 2.95 from the player's origin, inside the area's radius
    // of 3.
    ball.GetTransform().SetPosition({2.5f, 1.2f, 1});
    Steps(3);
    EXPECT_EQ(ball.Trajectory(), game::BallTrajectory::Homing);
    // Being pulled does not change the owner; the ball still counts as the enemy's on its way to
    // the hand.
    EXPECT_EQ(ball.Owner(), BallOwner::Enemy);
    EXPECT_EQ(ball.CurrentHomingTarget(), &hand->GetTransform());
    EXPECT_NEAR(ball.LastVelocity().Magnitude(), 20.0f, 0.5f);
    Seconds(0.5f);
    EXPECT_EQ(hand->GrabbedBall(), &ball);  // pulled in and caught
}

TEST_F(AbilityTest, ShieldOpensAtTheStartBlocksOneBallAndShatters) {
    engine::SceneObject& player = Player(1);
    auto* shield = Child(player, "PlayerAbility/Shield").GetComponent<game::ShieldAbility>();
    EXPECT_FLOAT_EQ(shield->Opening(), 0.0f);
    // No level runs here, so the test sends the start event that makes the shield open.
    game::InGameEvents::Trigger(GameEventType::LevelStart);
    Seconds(1.1f);
    EXPECT_NEAR(shield->Opening(), 1.0f, 1e-3f);

    // The shield stands at z = 3, so the ball needs about 0.4 s for the 5 units and is already
    // flying back when checked.
    Ball& first = Incoming({0, 1.2f, 8}, {0, 1.2f, 0});
    Seconds(0.6f);
    EXPECT_GT(first.Body()->Velocity().z, 15.0f);  // sent back at 16
    EXPECT_EQ(first.Owner(), BallOwner::None);
    Seconds(0.8f);
    EXPECT_NEAR(shield->Opening(), 0.0f, 1e-3f);

    // Aimed within the shield's width of 3. Unhindered it covers 7.2 units in 0.6 s, from z = 8 to
    // about 0.8, while a standing shield would have stopped it near 3.
    Ball& second = Incoming({0.5f, 1.2f, 8}, {0.5f, 1.2f, 0});
    Seconds(0.6f);
    EXPECT_LT(second.GetTransform().Position().z, 2.5f);  // passes where the shield was
    // Counts the pulses of the whole test: the block gives the single medium one, and the second
    // ball adds none.
    int medium = 0;
    for (auto& p : engine.GetSystem<engine::Haptics>().Pulses())
        medium += p.kind == engine::HapticKind::MediumImpact;
    EXPECT_EQ(medium, 1);
}

TEST_F(AbilityTest, CannonShotsFireBonusBallsHighAndRestartTheirPunch) {
    engine::SceneObject& cannonObject = Make("TestCannon", {0, 0, 0});
    auto* cannon = cannonObject.GetComponent<game::BallCannon>();
    cannon->Shoot({0, 0, 30});
    // The one ball in the world is the shot: the bonus look, the player's, 1.5 x the offset to
    // the point 4 units above the target.
    Ball* shot = nullptr;
    for (engine::SceneObject* o : engine::SceneObject::FindObjectsWithTag("Ball"))
        shot = o->GetComponent<Ball>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Owner(), BallOwner::Player);
    EXPECT_EQ(shot->Collider()->GetSceneObject().Name(), "BonusModel");
    // Reads the shot's present position as its starting point, which holds only because no step
    // has run since Shoot.
    const Vec3 expected = (Vec3(0, 4, 30) - shot->GetTransform().Position()) * 1.5f;
    EXPECT_NEAR(shot->Body()->Velocity().z, expected.z, 1e-2f);
    EXPECT_NEAR(shot->Body()->Velocity().y, expected.y, 1e-2f);
    EXPECT_FALSE(cannon->IsShooting());

    auto& model = cannonObject.GetTransform().Find("Model")->GetSceneObject().GetTransform();
    // The second shot follows after only five steps, so its punch can begin while the model is
    // still scaled by the first. Taking that scale as the rest size would leave x away from 1 at
    // the end.
    Steps(5);
    cannon->Shoot({0, 0, 30});
    Seconds(0.6f);
    EXPECT_NEAR(model.LocalScale().x, 1.0f, 1e-3f);  // back to rest: punches do not add up
}

TEST_F(AbilityTest, CannonHomingShotKnocksAnEnemyBallOffItsArc) {
    engine::SceneObject& cannonObject = Make("TestCannon", {0, 1, 0});
    Ball& enemyBall = HeldBall({0, 3, 20}, BallOwner::Enemy);
    enemyBall.FireUsingTween({0, 1, 0}, 2.0f);
    Steps(5);
    // The target is the touch area of a ball already in flight, so the shot has to follow a moving
    // point.
    cannonObject.GetComponent<game::BallCannon>()->StartHomingShoot(
        {engine::Ref<engine::Transform>(enemyBall.TouchArea()->GetTransform())});
    Seconds(1.0f);
    // Both bounce: the enemy's ball off its arc, and the medium homing shot off it.
    EXPECT_EQ(events.Count(GameEventType::BallReflected), 2);
    // As with the shield, a reflected ball belongs to nobody.
    EXPECT_EQ(enemyBall.Owner(), BallOwner::None);
    EXPECT_FALSE(enemyBall.IsOnArc());
}

}  // namespace
