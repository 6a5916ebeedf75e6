// The shipped enemy figures: each kind is built the way the game needs it (hit, lock-on, ragdoll,
// animation), a killed figure falls from whatever it was doing and comes to rest in one piece, the
// throw's release comes with the hand up, and an idle figure varies its idles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/render/Outline.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyThrow.h"
#include "game/enemy/HealthBar.h"
#include "game/enemy/RagdollActivator.h"
#include "game/player/AimMarker.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::BallWeight;
using game::EnemyAnimationState;
using game::GameEventType;

namespace {

const char* const KINDS[] = {"Immovable", "CrouchingHide", "Patrolling", "RoundTrip", "Jumping", "Melee"};

class FigureTest : public testsupport::GameWorld {
  protected:
    // The player stands at the origin, as the throwers find it once it has spawned.
    void Spawned() {
        if (!engine::SceneObject::FindWithTag(std::string(game::TagName::PLAYER)))
            engine::SceneObject::Create("Player").SetTag(std::string(game::TagName::PLAYER));
        game::InGameEvents::Trigger(GameEventType::LevelLoaded);
        game::InGameEvents::Trigger(GameEventType::PlayerSpawned);
    }
    // The enemy of a kind's template (route kinds keep it in their container).
    engine::SceneObject& Figure(const std::string& kind, const Vec3& at = {0, 0, 10}) {
        engine::SceneObject& root = Make("Enemies/" + kind, at);
        engine::Transform* enemy = root.GetTransform().Find("Enemy");
        return enemy ? enemy->GetSceneObject() : root;
    }
    static engine::SceneObject& Part(engine::SceneObject& figure, const std::string& path) {
        return figure.GetTransform().Find("Model/Hips/" + path)->GetSceneObject();
    }
    // The figure's own bodies (not a ball it holds).
    static std::vector<engine::Rigidbody*> RagdollOf(engine::SceneObject& figure) {
        engine::SceneObject& model = figure.GetTransform().Find("Model")->GetSceneObject();
        std::vector<engine::Rigidbody*> bodies = model.GetComponentsInChildren<engine::Rigidbody>(true);
        std::erase_if(bodies, [](engine::Rigidbody* b) { return b->GetComponent<Ball>() != nullptr; });
        return bodies;
    }
};

// A joint's pivot as its connected body sees it at rest, to tell later whether the two parts
// still meet there.
struct Pivot {
    engine::Joint* joint;
    Vec3 inConnected;
    float Gap() const {
        return Vec3::Distance(joint->ConnectedBody()->GetTransform().TransformPoint(inConnected),
                              joint->GetTransform().Position());
    }
};

// The turn of a part relative to the one it hangs from, about the parent's x axis (degrees).
float Bend(const engine::Transform& parent, const engine::Transform& child) {
    engine::Quat q = parent.Rotation().Inverse() * child.Rotation();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return 2.0f * std::atan2(q.x, q.w) * engine::Mathf::Rad2Deg;
}

}  // namespace

TEST_F(FigureTest, EveryKindIsAFigureTheGameCanHitLockOnFellAndAnimate) {
    // What each kind's controller declares: only what the kind asks for.
    const std::set<std::string> thrower = {"IdleVariant", "PickUpBall", "Throw", "Death", "KnockBack"};
    auto with = [&](const char* extra) {
        std::set<std::string> s = thrower;
        s.insert(extra);
        return s;
    };
    const std::set<std::string> parameters[] = {
        thrower,         with("Crouching"), with("Running"),
        with("Running"), with("Jumping"),   {"IdleVariant", "Walking", "Death", "KnockBack"}};
    for (std::size_t k = 0; k < std::size(KINDS); ++k) {
        const std::string kind = KINDS[k];
        SCOPED_TRACE(kind);
        engine::SceneObject& figure = Figure(kind);
        Steps(1);
        EXPECT_EQ(log.ErrorCount(), 0);

        // Balls hit the root's solid collider on the enemy layer and find the lock-on target
        // below it and the core on it.
        EXPECT_EQ(figure.Layer(), game::LayerNo::ENEMY);
        EXPECT_TRUE(figure.CompareTag("Enemy"));
        auto* hitBox = figure.GetComponent<engine::Collider>();
        ASSERT_NE(hitBox, nullptr);
        EXPECT_FALSE(hitBox->IsTrigger());
        auto* root = figure.GetComponent<engine::Rigidbody>();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->IsKinematic());
        auto* core = figure.GetComponent<game::EnemyCore>();
        ASSERT_NE(core, nullptr);
        game::LockOnTarget* lockOn = core->GetLockOnTarget();
        ASSERT_NE(lockOn, nullptr);
        EXPECT_EQ(figure.GetComponentInChildren<game::LockOnTarget>(), lockOn);
        EXPECT_EQ(lockOn->GetSceneObject().Layer(), game::LayerNo::LOCK_ON_TARGET);
        EXPECT_TRUE(lockOn->GetComponent<engine::Collider>()->IsTrigger());
        const float chest = lockOn->GetTransform().Position().y - figure.GetTransform().Position().y;
        EXPECT_GT(chest, 0.9f);
        EXPECT_LT(chest, 1.5f);
        EXPECT_FALSE(lockOn->Lockable()) << "until its phase starts";

        // The ragdoll: about ten kinematic bodies on the ragdoll layer, nine joints between them.
        auto* ragdoll = figure.GetComponentInChildren<game::RagdollActivator>();
        ASSERT_NE(ragdoll, nullptr);
        std::vector<engine::Rigidbody*> bodies = RagdollOf(figure);
        EXPECT_EQ(bodies.size(), 10u);
        std::set<std::string> names;
        for (engine::Rigidbody* b : bodies) {
            names.insert(b->GetSceneObject().Name());
            EXPECT_TRUE(b->IsKinematic()) << b->GetSceneObject().Name();
            EXPECT_EQ(b->GetSceneObject().Layer(), game::LayerNo::ENEMY_RAGDOLL);
        }
        for (const char* part : {"Torso", "Head", "ArmL", "ArmR", "ThighL", "ThighR"})
            EXPECT_TRUE(names.count(part)) << part;
        std::vector<engine::Joint*> joints = figure.GetComponentsInChildren<engine::Joint>();
        EXPECT_EQ(joints.size(), 9u);
        for (engine::Joint* j : joints)
            EXPECT_TRUE(j->ConnectedBody() &&
                        j->ConnectedBody()->GetTransform().IsChildOf(figure.GetTransform()));

        // Frozen until its phase, with the lock display hidden and a bar only past one health.
        auto* animator = figure.GetComponentInChildren<engine::Animator>(true);
        ASSERT_NE(animator, nullptr);
        EXPECT_FALSE(animator->Enabled());
        const std::vector<std::string>& declared = animator->ParameterNames();
        EXPECT_EQ(std::set<std::string>(declared.begin(), declared.end()), parameters[k]);
        EXPECT_FALSE(figure.GetComponentInChildren<engine::Outline>(true)->Enabled());
        EXPECT_FALSE(figure.GetComponentInChildren<game::AimMarker>(true)->GetSceneObject().ActiveSelf());
        const bool bar = figure.GetComponent<game::EnemyHealth>()->CurrentHealth() > 1;
        EXPECT_EQ(figure.GetComponentInChildren<game::HealthBar>(true)->GetSceneObject().ActiveSelf(), bar);

        // Throwers hold their ball in the right hand.
        auto* hand = figure.GetComponent<game::EnemyThrow>();
        EXPECT_EQ(hand == nullptr, kind == "Melee");
        if (hand) {
            Spawned();
            hand->GenerateBall();
            ASSERT_NE(hand->GrabbedBall(), nullptr);
            EXPECT_TRUE(hand->GrabbedBall()->GetTransform().IsChildOf(
                Part(figure, "Torso/ArmR/ForearmR").GetTransform()));
        }

        core->StartAction();
        EXPECT_TRUE(animator->Enabled());
        EXPECT_TRUE(lockOn->Lockable());
        engine::DestroyImmediate(figure.GetTransform().Root().GetSceneObject());
    }
}

TEST_F(FigureTest, APlayersBallKillsAFigureItHitsStraightOrHoming) {
    Ground();
    for (bool homing : {false, true}) {
        SCOPED_TRACE(homing ? "homing" : "straight");
        engine::SceneObject& figure = Figure("Immovable", {0, 0, 10});
        Steps(1);
        auto* core = figure.GetComponent<game::EnemyCore>();
        Ball& ball = HeldBall({0, 1.5f, 0}, BallOwner::Player);
        if (homing)
            ball.SetHomingTargets({engine::Ref<engine::Transform>(&core->GetLockOnTarget()->GetTransform())},
                                  20.0f);
        else
            ball.Fire(figure.GetTransform().Position() + Vec3(0, 1.2f, 0), 2.0f);
        for (int i = 0; i < 150 && !core->IsDead(); ++i)
            Steps(1);
        EXPECT_TRUE(core->IsDead());
        EXPECT_EQ(events.Count(GameEventType::EnemyKilled), 1);
        EXPECT_FALSE(RagdollOf(figure).front()->IsKinematic()) << "it falls";
        engine::DestroyImmediate(figure);
        engine::DestroyImmediate(ball.GetSceneObject());
        events.events.clear();
        events.times.clear();
    }
}

TEST_F(FigureTest, AKilledFigureFallsFromWhateverItWasDoingAndComesToRestInOnePiece) {
    struct Case {
        const char* kind;
        EnemyAnimationState state;  // what it was doing, for `seconds`, when it was killed
        float seconds;
        bool heavyBall;
    };
    const Case cases[] = {
        {"Immovable", EnemyAnimationState::Idle, 0.5f, false},
        {"Immovable", EnemyAnimationState::Throw, 0.5f, false},  // at the top of the wind-up
        {"Immovable", EnemyAnimationState::PickUpBall, 0.35f, true},
        {"CrouchingHide", EnemyAnimationState::Crouching, 0.6f, false},
        {"Patrolling", EnemyAnimationState::Running, 0.3f, true},
        {"Jumping", EnemyAnimationState::Jumping, 0.45f, false},  // knees tucked
        {"Melee", EnemyAnimationState::Walking, 0.4f, false},
    };
    // A heavy ball throws a body 20 to 30 units a second: the field must be wide.
    Box("Field", game::LayerNo::GROUND, {0, -0.5f, 0}, {400, 1, 400});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(static_cast<int>(c.state)));
        engine::SceneObject& figure = Figure(c.kind, {0, 0, 10});
        Steps(1);
        std::vector<Pivot> pivots;
        for (engine::Joint* j : figure.GetComponentsInChildren<engine::Joint>())
            pivots.push_back(
                {j, j->ConnectedBody()->GetTransform().InverseTransformPoint(j->GetTransform().Position())});
        auto* animation = figure.GetComponent<game::EnemyAnimation>();
        animation->SetEnable(true);
        animation->SetState(c.state);
        Seconds(c.seconds);

        Ball& ball = HeldBall(figure.GetTransform().Position() + Vec3(0.3f, 1.2f, -1.0f), BallOwner::Player);
        ball.SetWeight(c.heavyBall ? BallWeight::Heavy : BallWeight::Medium);
        figure.GetComponent<game::EnemyCore>()->ApplyDamage(ball.GetTransform(), 99);
        engine::DestroyImmediate(ball.GetSceneObject());
        Seconds(8.0f);

        for (engine::Rigidbody* b : RagdollOf(figure)) {
            SCOPED_TRACE(b->GetSceneObject().Name());
            EXPECT_FALSE(b->IsKinematic());
            EXPECT_EQ(b->GetSceneObject().Layer(), game::LayerNo::CORPSE);
            EXPECT_LT(b->Velocity().Magnitude(), 0.15f) << "at rest";
            const Vec3 centre =
                b->GetTransform().TransformPoint(b->GetComponent<engine::Collider>()->Center());
            EXPECT_GT(centre.y, 0.0f) << "on the ground, not in it";
            EXPECT_LT(centre.y, 0.8f) << "lying down";
        }
        for (const Pivot& p : pivots) {
            SCOPED_TRACE(p.joint->GetSceneObject().Name());
            EXPECT_TRUE(p.joint->IsHolding());
            EXPECT_LT(p.Gap(), 0.06f) << "in one piece";
            if (auto* hinge = dynamic_cast<engine::HingeJoint*>(p.joint)) {
                const float bend = Bend(p.joint->ConnectedBody()->GetTransform(), p.joint->GetTransform());
                EXPECT_GT(bend, hinge->MinAngle() - 10.0f);
                EXPECT_LT(bend, hinge->MaxAngle() + 10.0f);
            }
        }
        engine::DestroyImmediate(figure.GetTransform().Root().GetSceneObject());
        Steps(1);
    }
}

TEST_F(FigureTest, TheBallLeavesTheThrowersHandHeldUpByItsHead) {
    // The throw lets go after the wind-up's wait: the clip must have the hand up by then.
    engine::SceneObject& figure = Figure("Immovable", {0, 0, 12});
    Spawned();
    Steps(2);
    Ball* ball = figure.GetComponent<game::EnemyThrow>()->GrabbedBall();
    ASSERT_NE(ball, nullptr);
    figure.GetComponent<game::EnemyCore>()->StartAction();
    Vec3 released{};
    bool thrown = false;
    for (int i = 0; i < 300 && !thrown; ++i) {
        Steps(1);
        thrown = events.Count(GameEventType::EnemyThrowing) > 0;
        if (!thrown) released = ball->GetTransform().Position();
    }
    ASSERT_TRUE(thrown);
    const Vec3 local = figure.GetTransform().InverseTransformPoint(released);
    EXPECT_GT(local.y, Part(figure, "Torso/Head").GetTransform().LocalPosition().y + 0.85f)
        << "above the shoulders";
    EXPECT_GT(local.x, 0.2f) << "on its right";
}

TEST_F(FigureTest, AnIdleFigureVariesItsIdles) {
    engine::SceneObject& figure = Figure("Immovable");
    Steps(1);
    figure.GetComponent<game::EnemyAnimation>()->SetEnable(true);
    auto* animator = figure.GetComponentInChildren<engine::Animator>();
    std::set<std::string> seen;
    for (int i = 0; i < 60 * 30; ++i) {
        engine.Step(1.0f / 60.0f);
        seen.insert(std::string(animator->CurrentStateName(0)));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Idle", "IdleLook", "IdleBounce"}));
}
