// What a flying ball does when it touches something: enemies, other balls, barricades, glass,
// interactive objects, the ground (bombs) and what a blast reaches.
#include <gtest/gtest.h>

#include "engine/audio/SoundEffects.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Haptics.h"
#include "game/ball/BombDamageArea.h"
#include "game/ball/IInteractiveObject.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::BallTrajectory;
using game::BallWeight;
using game::GameEventType;

namespace {

// Counts how often balls and blasts set it off.
class RecordingObject : public engine::Component, public game::IInteractiveObject {
  public:
    void OnHitBall() override { ++hits; }
    int hits = 0;
};

class BallImpactTest : public testsupport::GameWorld {
  protected:
    void WriteTestContent(testsupport::TempAssets& a) override {
        a.Write("templates/TestGlass.template.json", R"json({
            "name": "TestGlass", "components": [{"type": "GlassWall", "_defaultWallModel": "Pane", "_brokenModels": "Pieces"}],
            "children": [
                {"name": "Pane", "layer": "Barricade", "tag": "GlassWall",
                 "components": [{"type": "BoxCollider", "_size": [4, 3, 0.2]}]},
                {"name": "Pieces", "children": [
                    {"name": "Piece (0)", "transform": {"position": [-1, 0, 0]}, "layer": "Barricade",
                     "components": [{"type": "Rigidbody", "_kinematic": true}, {"type": "BoxCollider", "_size": [1, 1, 0.1]}]},
                    {"name": "Piece (1)", "transform": {"position": [1, 0, 0]}, "layer": "Barricade",
                     "components": [{"type": "Rigidbody", "_kinematic": true}, {"type": "BoxCollider", "_size": [1, 1, 0.1]}]}]}]
        })json");
        a.Write("templates/TestProp.template.json", R"({
            "name": "TestProp", "layer": "Barricade",
            "components": [{"type": "Rigidbody", "_kinematic": true, "_mass": 5}, {"type": "BoxCollider", "_size": [1, 1, 1]},
                           {"type": "MovableProps"}]
        })");
    }

    // A player's (or anyone's) ball thrown from `from` straight at `at` at about `speed` units/s.
    Ball& Throw(const Vec3& from, const Vec3& at, BallOwner owner, float speed = 12.0f,
                BallWeight weight = BallWeight::Medium) {
        Ball& ball = HeldBall(from, owner);
        ball.SetWeight(weight);
        ball.Fire(at, speed / Vec3::Distance(from, at));
        ball.Body()->SetUseGravity(false);  // straight lines keep the geometry of the tests simple
        return ball;
    }
    int Health(game::EnemyCore& e) { return e.GetComponent<game::EnemyHealth>()->CurrentHealth(); }
    int Sounds(const std::string& name) {
        int n = 0;
        for (auto& s : engine::SoundEffects::PlayedNames())
            n += s == name ? 1 : 0;
        return n;
    }
};

TEST_F(BallImpactTest, MediumPlayerBallHurtsTheEnemyThenBouncesOffOwnedByNobody) {
    game::EnemyCore& first = Enemy({0, 0, 6}, 3);
    game::EnemyCore& second = Enemy({0, 0, -6}, 3);
    Ball& ball = Throw({0, 1.2f, 0}, {0, 1.2f, 6}, BallOwner::Player);
    Seconds(0.6f);
    EXPECT_EQ(Health(first), 2);
    EXPECT_EQ(ball.Owner(), BallOwner::None);
    EXPECT_EQ(Sounds("SE/Special Hit 3_4"), 1);
    EXPECT_NEAR(ball.Body()->Velocity().Magnitude(), 16.0f, 0.5f);
    EXPECT_LT(ball.Body()->Velocity().z, 0.0f);
    Seconds(1.0f);  // it reaches the enemy behind the player, but it hurts nobody now
    EXPECT_EQ(Health(second), 3);
    EXPECT_EQ(engine.GetSystem<engine::Haptics>().Pulses().size(), 1u);
}

TEST_F(BallImpactTest, KillingHitSendsEnemyKilledAndAHeavyBallPloughsOnAtItsSpeed) {
    game::EnemyCore& enemy = Enemy({0, 0, 6}, 1);
    Ball& ball = Throw({0, 1.2f, 0}, {0, 1.2f, 6}, BallOwner::Player, 12.0f, BallWeight::Heavy);
    Seconds(0.7f);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_EQ(events.Count(GameEventType::EnemyKilled), 1);
    EXPECT_EQ(enemy.GetSceneObject().Layer(), game::LayerNo::CORPSE);
    EXPECT_NEAR(ball.Body()->Velocity().z, 12.0f, 0.5f);
    EXPECT_GT(ball.GetTransform().Position().z, 6.0f);
}

TEST_F(BallImpactTest, BallsThatHurtNobody) {
    // An enemy's ball and nobody's ball bounce off enemies without a hit.
    for (BallOwner owner : {BallOwner::Enemy, BallOwner::None}) {
        game::EnemyCore& enemy = Enemy({0, 0, 6}, 3);
        Ball& ball = Throw({0, 1.2f, 0}, {0, 1.2f, 6}, owner);
        Seconds(0.8f);
        EXPECT_EQ(Health(enemy), 3) << static_cast<int>(owner);
        engine::Destroy(enemy.GetSceneObject());
        engine::Destroy(ball.GetSceneObject());
        Steps(1);
    }
    EXPECT_EQ(events.Count(GameEventType::EnemyKilled), 0);
}

TEST_F(BallImpactTest, HomingBallHurtsOnlyItsTargetsAndKeepsHitting) {
    game::EnemyCore& bystander = Enemy({0, 0, 4}, 3);
    game::EnemyCore& target = Enemy({0, 0, 10}, 3);
    Ball& ball = HeldBall({0, 1.2f, 0}, BallOwner::Player);
    ball.SetHomingTargets({engine::Ref<engine::Transform>(target.GetLockOnTarget()->GetTransform())}, 20);
    Seconds(1.5f);
    EXPECT_EQ(Health(bystander), 3);  // in the way, but not a target
    EXPECT_TRUE(target.IsDead());     // three hits from one ball, each time steering pushes it back in
}

TEST_F(BallImpactTest, PlayerBallKnocksAnEnemyBallOffItsArc) {
    Ball& enemyBall = HeldBall({0, 1, 12}, BallOwner::Enemy);
    enemyBall.FireUsingTween({0, 1, 0}, 1.0f);
    // Aimed at the top of the arc, where the two meet.
    Ball& playerBall = Throw({0, 1.55f, 0}, {0, 1.55f, 12}, BallOwner::Player, 14.0f);
    Seconds(0.8f);
    EXPECT_EQ(events.Count(GameEventType::BallReflected), 1);
    EXPECT_EQ(enemyBall.Owner(), BallOwner::None);
    EXPECT_FALSE(enemyBall.IsOnArc());
    (void)playerBall;
}

TEST_F(BallImpactTest, PlayersBombExplodesOnTheGroundAndAnEnemysDoesNot) {
    Ground();
    struct Case {
        BallOwner owner;
        bool explodes;
    };
    for (Case c : {Case{BallOwner::Player, true}, Case{BallOwner::Enemy, false}}) {
        Ball& bomb = HeldBall({0, 2, 0}, c.owner);
        bomb.SetBombState();
        engine::Ref<Ball> ref(bomb);
        bomb.UnGrabbed();
        Seconds(1.0f);
        ASSERT_TRUE(ref);
        auto* blast = bomb.GetSceneObject()
                          .GetTransform()
                          .Find("BombDamageArea")
                          ->GetSceneObject()
                          .GetComponent<game::BombDamageArea>();
        EXPECT_EQ(blast->TriggerCollider()->Enabled(), c.explodes);
        EXPECT_EQ(bomb.Body()->IsKinematic(), c.explodes);
        Seconds(1.1f);
        EXPECT_EQ(!ref, c.explodes);  // an exploded bomb is gone a second later
        if (ref) engine::Destroy(bomb.GetSceneObject());
        Steps(1);
    }
}

TEST_F(BallImpactTest, ThrownBombHurtsAnEnemyThroughItsBlastOnly) {
    game::EnemyCore& hit = Enemy({0, 0, 6}, 3);
    game::EnemyCore& near = Enemy({1.5f, 0, 6}, 3);
    game::EnemyCore& far = Enemy({8, 0, 6}, 3);
    Ball& bomb = HeldBall({0, 1.2f, 0}, BallOwner::Player);
    bomb.SetBombState();
    bomb.Fire({0, 1.2f, 6}, 2.0f);
    bomb.Body()->SetUseGravity(false);
    Seconds(1.0f);
    EXPECT_EQ(Health(hit), 2);  // one damage, from the blast, not the touch
    EXPECT_EQ(Health(near), 2);
    EXPECT_EQ(Health(far), 3);
}

TEST_F(BallImpactTest, InteractiveObjectsGoOffForPlayerBallsOnly) {
    for (BallOwner owner : {BallOwner::Player, BallOwner::Enemy}) {
        auto& drum = Box("Drum", game::LayerNo::INTERACTIVE_OBJECT, {0, 1.2f, 6}, {1, 2, 1});
        auto& recorder = drum.AddComponent<RecordingObject>();
        Ball& ball = Throw({0, 1.2f, 0}, {0, 1.2f, 6}, owner);
        Seconds(0.8f);
        EXPECT_EQ(recorder.hits, owner == BallOwner::Player ? 1 : 0);
        if (owner == BallOwner::Player) {
            EXPECT_EQ(ball.Owner(), BallOwner::None);
        }
        engine::Destroy(drum);
        engine::Destroy(ball.GetSceneObject());
        Steps(1);
    }
}

TEST_F(BallImpactTest, GlassBreaksForAPlayersBallNotAnEnemys) {
    for (BallOwner owner : {BallOwner::Enemy, BallOwner::Player}) {
        engine::SceneObject& glass = Make("TestGlass", {0, 1.5f, 6});
        Throw({0, 1.5f, 0}, {0, 1.5f, 6}, owner);
        Seconds(0.8f);
        const bool broken = glass.GetTransform().Find("Pieces")->GetSceneObject().ActiveSelf();
        EXPECT_EQ(broken, owner == BallOwner::Player);
        EXPECT_EQ(!glass.GetTransform().Find("Pane")->GetSceneObject().ActiveSelf(), broken);
        engine::Destroy(glass);
        Steps(1);
    }
}

TEST_F(BallImpactTest, MediumHomingBallStopsAtABarricadeAndAHeavyOneKeepsHoming) {
    for (BallWeight weight : {BallWeight::Medium, BallWeight::Heavy}) {
        game::EnemyCore& target = Enemy({0, 0, 12}, 3);
        auto& wall = Box("Wall", game::LayerNo::BARRICADE, {0, 1.2f, 5}, {0.4f, 3, 0.2f});
        Ball& ball = HeldBall({0, 1.2f, 0}, BallOwner::Player);
        ball.SetWeight(weight);
        ball.SetHomingTargets({engine::Ref<engine::Transform>(target.GetLockOnTarget()->GetTransform())}, 20);
        Seconds(0.5f);
        EXPECT_EQ(ball.Trajectory(),
                  weight == BallWeight::Heavy ? BallTrajectory::Homing : BallTrajectory::Normal);
        engine::Destroy(wall);
        engine::Destroy(target.GetSceneObject());
        engine::Destroy(ball.GetSceneObject());
        Steps(1);
    }
}

TEST_F(BallImpactTest, BlastKillsOneHealthEnemiesBumpsPropsAndBreaksGlass) {
    game::EnemyCore& weak = Enemy({1, 0, 0}, 1);
    game::EnemyCore& strong = Enemy({-1, 0, 0}, 3);
    engine::SceneObject& prop = Make("TestProp", {0, 0.5f, 1.5f});
    engine::SceneObject& glass = Make("TestGlass", {0, 1.0f, -2});
    Ball& bomb = HeldBall({0, 1, 0}, BallOwner::Player);
    bomb.SetBombState();
    bomb.UnGrabbed();
    bomb.Explode();
    Seconds(0.3f);
    EXPECT_TRUE(weak.IsDead());
    EXPECT_EQ(Health(strong), 2);
    auto* propBody = prop.GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(propBody->IsKinematic());
    EXPECT_GT(propBody->Velocity().y, 0.0f);  // thrown up and away
    EXPECT_TRUE(glass.GetTransform().Find("Pieces")->GetSceneObject().ActiveSelf());
}

}  // namespace
