/*
 * Drops, pushes, freezes, moves and removes rigid bodies in a running engine and checks where they
 * end up and how fast they go. Each test makes its Engine first, because the helpers that create
 * objects take no engine and put them into the current one. Time moves on through Steps, 0.02 s at
 * a time, except in one test that drives the engine with frames of 1/60 s. A change to a transform
 * reaches its body with the next step, and the body's motion is written back to the transform, so
 * many checks read both sides. Expected values come from simple formulas such as speed = impulse /
 * mass, with small tolerances for the solver.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/Expectations.h"

using namespace engine;
using namespace physicstest;

TEST(Body, DroppedBallComesToRestOnTheGround) {
    struct Case {
        const char* name;
        float radius;
        float height;
    };
    // The height is that of the ball's centre. The longest fall, from 10 down to 0.2, takes about
    // 1.4 s, and the 300 steps below give 6 s, which leaves time to settle.
    const Case cases[] = {
        {"small ball", 0.15f, 2.0f}, {"large ball", 0.5f, 1.0f}, {"high drop", 0.2f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MakeGround();
        auto& ball = MakeBall("Ball", {0, c.height, 0}, c.radius);
        Steps(engine, 300);
        auto* rb = ball.GetComponent<Rigidbody>();
        // The ground's top is at y = 0, so a resting ball has its centre one radius above it. The
        // check on x shows that a straight drop does not drift sideways.
        EXPECT_NEAR(ball.GetTransform().Position().y, c.radius, 0.03f);
        EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-3f);
        EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
    }
}

TEST(Body, VelocityChangeIgnoresMassWhileImpulseDoesNot) {
    struct Case {
        float mass;
        ForceMode mode;
        Vec3 push;
        float expectedSpeed;
    };
    // Impulse gives push / mass, so 300 / 300 = 1. Force also counts the step's length: 100 x 0.02
    // / 2 = 1. Acceleration leaves the mass out: 50 x 0.02 = 1 even at mass 300.
    const Case cases[] = {
        {1.0f, ForceMode::VelocityChange, {0, 0, 10}, 10.0f},
        {300.0f, ForceMode::VelocityChange, {0, 0, 10}, 10.0f},
        {1.0f, ForceMode::Impulse, {0, 0, 10}, 10.0f},
        {300.0f, ForceMode::Impulse, {0, 0, 300}, 1.0f},
        // Continuous modes act over one step of 0.02 s.
        {2.0f, ForceMode::Force, {0, 0, 100}, 1.0f},
        {300.0f, ForceMode::Acceleration, {0, 0, 50}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << " mode " << static_cast<int>(c.mode));
        Engine engine;
        auto& ball = MakeBall("Ball", {0, 5, 0}, 0.5f, c.mass);
        auto* rb = ball.GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddForce(c.push, c.mode);
        Steps(engine, 1);
        EXPECT_NEAR(rb->Velocity().z, c.expectedSpeed, 1e-3f);
        // Also shows that a Force acts for one step and is then used up. If it stayed on, the
        // speed would keep growing.
        Steps(engine, 10);  // no drag: the speed holds
        EXPECT_NEAR(rb->Velocity().z, c.expectedSpeed, 1e-3f);
        // Eleven steps, counting the first: a body at 10 m/s gets 10 x 0.02 x 11 = 2.2 m. The push
        // already moves the body in the very step that applies it.
        EXPECT_NEAR(ball.GetTransform().Position().z, c.expectedSpeed * 0.02f * 11, 1e-3f);
    }
}

TEST(Body, MassChangeAtRunTimeChangesTheResponseToImpulses) {
    Engine engine;
    auto& ball = MakeBall("Ball", {0, 5, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // One step first, so that the new mass is given to a body already being simulated.
    Steps(engine, 1);
    rb->SetMass(300.0f);
    rb->AddForce({0, 0, 300}, ForceMode::Impulse);
    // No step has run since the push: an impulse changes the velocity at once, by 300 / 300 = 1.
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-4f);
    rb->SetMass(1.0f);  // the velocity is kept across the change
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-4f);
    // Adds a full 1 m/s at mass 1. Had the old mass of 300 still been used, it would add just
    // 1/300.
    rb->AddForce({0, 0, 1}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().z, 2.0f, 1e-4f);
}

TEST(Body, AngularSpeedIsCappedAtSevenRadiansPerSecond) {
    Engine engine;
    auto& ball = MakeBall("Ball", {0, 5, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Asks for 1000 rad/s about a slanted axis, so the limit has to act on the length of the
    // vector and not on each axis separately. It holds right away, before a step has run.
    rb->AddTorque(Vec3(1, 1, 0).Normalized() * 1000.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 7.0f, 1e-3f);
    // Five steps at 7 rad/s turn the ball by about 0.7 rad, or 40 degrees. The two bounds below
    // show that the spin neither passes the limit nor dies away in that time.
    Steps(engine, 5);
    EXPECT_LE(rb->AngularVelocity().Magnitude(), 7.0f + 1e-3f);
    EXPECT_GT(rb->AngularVelocity().Magnitude(), 6.9f);
    // The body really turns: the transform's rotation is written back.
    EXPECT_GT(Quat::Angle(Quat::Identity(), ball.GetTransform().Rotation()), 1.0f);
}

TEST(Body, GravityCanBeSwitchedOffAndOn) {
    Engine engine;
    auto& ball = MakeBall("Ball", {0, 10, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Steps(engine, 25);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 10.0f);
    // The body has hung still for half a second by now, and switching gravity on must set it
    // moving again without a push.
    rb->SetUseGravity(true);
    Steps(engine, 50);  // one second of free fall
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.05f);
}

TEST(Body, FrozenAxesDoNotMove) {
    struct Case {
        const char* name;
        RigidbodyConstraints freeze;
        Vec3 push;
        Vec3 expectedVelocity;
    };
    // Frozen axes lose their part of the push, and the free ones keep it. With x and z frozen, y
    // starts at 4 and loses 9.81 x 0.2 over the ten steps, which leaves about 2.04.
    const Case cases[] = {
        {"freeze y", RigidbodyConstraints::FreezePositionY, {3, 4, 5}, {3, 0, 5}},
        {"freeze x and z",
         RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
         {3, 4, 5},
         {0, 4 - 9.81f * 0.2f, 0}},
        {"freeze all", RigidbodyConstraints::FreezeAll, {3, 4, 5}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto& ball = MakeBall("Ball", {0, 10, 0});
        auto* rb = ball.GetComponent<Rigidbody>();
        rb->SetConstraints(c.freeze);
        rb->AddForce(c.push, ForceMode::VelocityChange);
        Steps(engine, 10);
        Vec3 v = rb->Velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-2f);
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-3f);
        // True for "freeze all" too, since that set includes the y axis. The height must then be
        // exactly the starting one, with no creep from gravity.
        if (HasConstraint(c.freeze, RigidbodyConstraints::FreezePositionY)) {
            EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 10.0f);
        }
    }
}

TEST(Body, FrozenTriggerBallHeldByAMovingParentFollowsAndDoesNotFall) {
    Engine engine;
    auto& hand = SceneObject::Create("Hand");
    auto& ball = MakeBall("Ball", {0, 2, 1});
    ball.GetComponent<SphereCollider>()->SetIsTrigger(true);
    // The ball stays a dynamic body with gravity on, so just the frozen axes keep it from falling
    // out of the hand.
    ball.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    // The hand still stands at the origin unturned, so the ball's place relative to it equals its
    // world position, (0, 2, 1).
    ball.GetTransform().SetParent(&hand.GetTransform());
    // After 120 frames the hand is at (6, 2.4, 0) and turned by 120 degrees, so the ball has to
    // follow a turn as well as a shift.
    for (int i = 1; i <= 120; ++i) {
        hand.GetTransform().SetPosition({0.05f * i, 0.02f * i, 0});
        hand.GetTransform().SetRotation(Quat::Euler(0, static_cast<float>(i), 0));
        engine.Step(1.0f / 60.0f);
    }
    Vec3 expected = hand.GetTransform().TransformPoint({0, 2, 1});
    Vec3 got = ball.GetTransform().Position();
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);
    // The body must have followed too, not just the transform: its height is 2.4 + 2 = 4.4.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Position().y, expected.y, 1e-3f);
    // Physics writes positions back to the ball every step. Were that to disturb its place under
    // the hand, small errors would add up here over the frames.
    EXPECT_NEAR(ball.GetTransform().LocalPosition().y, 2.0f, 1e-4f);
}

TEST(Body, KinematicBodyFollowsItsTransformAndMovePositionMovesBothKinds) {
    Engine engine;
    auto& paddle = SceneObject::Create("Paddle");
    paddle.AddComponent<BoxCollider>();
    auto* kin = &paddle.AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    // Here the transform leads and the body follows at the next step. MovePosition below works the
    // other way round: the body is told first and the transform catches up.
    paddle.GetTransform().SetPosition({3, 1, 0});
    Steps(engine, 1);
    EXPECT_NEAR(kin->Position().x, 3.0f, 1e-5f);
    kin->MovePosition({4, 1, 0});
    Steps(engine, 1);
    EXPECT_NEAR(paddle.GetTransform().Position().x, 4.0f, 1e-5f);

    auto& ball = MakeBall("Ball", {0, 5, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 2});
    Steps(engine, 1);
    // Taken after one step, so it holds a small fall of about -0.2 as well as the 2 along z.
    Vec3 before = rb->Velocity();
    rb->MovePosition({-2, 6, 0});
    // The ball lands exactly on the target: during this step neither its own speed nor gravity
    // adds to the position, and z is 0 instead of 0.04.
    Steps(engine, 1);
    EXPECT_NEAR(ball.GetTransform().Position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 0.0f, 1e-4f);
    // The move does not change the body's own velocity.
    EXPECT_NEAR(rb->Velocity().z, before.z, 1e-4f);
    // Gravity adds nothing to the velocity in the step of the move either, as it would change y by
    // about 0.2.
    EXPECT_NEAR(rb->Velocity().y, before.y, 1e-4f);
}

TEST(Body, TransformMovedByCodeTeleportsADynamicBody) {
    Engine engine;
    auto& ball = MakeBall("Ball", {0, 5, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(engine, 1);
    // The move replaces the position and keeps the velocity. The next step starts from x = 10 and
    // adds 1 x 0.02, giving 10.02, and the jump of 10 m is not turned into speed.
    ball.GetTransform().SetPosition({10, 5, 0});
    Steps(engine, 1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST(Body, CollidersOnChildrenBelongToTheNearestBody) {
    Engine engine;
    MakeGround();
    auto& root = SceneObject::Create("Crate");
    root.GetTransform().SetPosition({0, 3, 0});
    auto& body = root.AddComponent<Rigidbody>();
    auto& left = SceneObject::Create("Left");
    left.GetTransform().SetParent(&root.GetTransform(), false);
    left.GetTransform().SetLocalPosition({-1, 0, 0});
    auto& leftBox = left.AddComponent<BoxCollider>();
    auto& right = SceneObject::Create("Right");
    right.GetTransform().SetParent(&root.GetTransform(), false);
    right.GetTransform().SetLocalPosition({1, 0, 0});
    right.AddComponent<BoxCollider>();
    // A nested body owns its own colliders (a trigger here, so that it does not push the crate).
    auto& inner = SceneObject::Create("Inner");
    // Inner sits below Right, and so below Crate as well. The search for an owner has to stop at
    // the first body going up, which is Inner's own.
    inner.GetTransform().SetParent(&right.GetTransform(), false);
    auto& innerBody = inner.AddComponent<Rigidbody>();
    auto& innerBall = inner.AddComponent<SphereCollider>();
    innerBall.SetRadius(0.2f);
    innerBall.SetIsTrigger(true);
    innerBody.SetIsKinematic(true);
    Steps(engine, 200);
    // Left has no body of its own, so its box belongs to the one on the root.
    EXPECT_EQ(leftBox.AttachedRigidbody(), &body);
    EXPECT_EQ(innerBall.AttachedRigidbody(), &innerBody);
    // Two boxes of 1 x 1 x 1 side by side rest level on the ground: the body is one piece.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(left.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST(Body, SameInputsGiveTheSameResults) {
    // Builds a complete world from nothing on each call, and the engine is gone again when it
    // returns. Just the plain numbers come out.
    auto run = [] {
        Engine engine;
        MakeGround();
        std::vector<Rigidbody*> bodies;
        // Five columns 0.3 apart and four rows 0.2 apart, with balls 0.6 wide, so they bump into
        // each other on the way down. The many contacts make the outcome sensitive to the order in
        // which they are handled.
        for (int i = 0; i < 20; ++i) {
            auto& b =
                MakeBall("Ball" + std::to_string(i), {0.3f * (i % 5), 1.0f + i * 0.7f, 0.2f * (i / 5)}, 0.3f);
            bodies.push_back(b.GetComponent<Rigidbody>());
            bodies.back()->AddForce({0.5f * (i % 3), 0, -0.4f * (i % 2)}, ForceMode::VelocityChange);
        }
        Steps(engine, 150);
        std::vector<float> out;
        for (auto* b : bodies) {
            Vec3 p = b->GetTransform().Position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compares the floats exactly, with no tolerance. A result that depended on memory addresses
    // or on something left behind by the first run would show up here.
    EXPECT_EQ(run(), run());
}

TEST(Body, DeactivatingAndReactivatingAnObjectRemovesAndRestoresItsBody) {
    Engine engine;
    auto& ball = MakeBall("Ball", {0, 5, 0});
    auto& world = engine.GetSystem<PhysicsWorld>();
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 3});
    Steps(engine, 1);
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(world.ColliderCount(), 1);
    // The body and its collider leave the world at once, without waiting for a step.
    ball.SetActive(false);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 0);
    Steps(engine, 5);
    // One step at 3 m/s gives 0.06. The five steps while inactive must add nothing.
    EXPECT_NEAR(ball.GetTransform().Position().z, 0.06f, 1e-4f);
    ball.SetActive(true);
    Steps(engine, 1);
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(world.ColliderCount(), 1);
    // The velocity has outlived the time without a body in the world.
    EXPECT_NEAR(rb->Velocity().z, 3.0f, 1e-4f);
    // Without its body the collider stays, as a static one.
    DestroyImmediate(*rb);
    Steps(engine, 5);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 1);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    // Read after five steps without the Rigidbody, and compared exactly after five more: a static
    // collider does not move, not even by a rounding error.
    Vec3 parked = ball.GetTransform().Position();
    Steps(engine, 5);
    EXPECT_EQ(ball.GetTransform().Position(), parked);
    DestroyImmediate(ball);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 0);
    // Steps the emptied world, so that something still referring to the destroyed object would
    // have a chance to show.
    Steps(engine, 2);
}

TEST(Body, BouncinessOfBothSidesIsAveraged) {
    struct Case {
        float ball, ground, expectedRatio;
    };
    // The ratio is the speed after the bounce over the speed before it, and should equal the mean
    // of the two values: 1 and 0 give 0.5.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.5f}, {0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ball << " ground " << c.ground);
        Engine engine;
        auto& ground = MakeGround();
        ground.GetComponent<Collider>()->SetBounciness(c.ground);
        auto& ball = MakeBall("Ball", {0, 2.25f, 0}, 0.25f);
        ball.GetComponent<Collider>()->SetBounciness(c.ball);
        auto* rb = ball.GetComponent<Rigidbody>();
        float impact = 0.0f, rebound = 0.0f;
        for (int i = 0; i < 60; ++i) {
            // Read before the step, because the step that touches the ground hands back a velocity
            // that has already been reversed. The ball falls 2 m and arrives at about 6.3 m/s, so
            // a ratio of 0.5 means a rebound of about 3.1.
            float before = rb->Velocity().y;
            Steps(engine, 1);
            impact = std::min(impact, before);
            // Upward speed counts once a real fall has been seen, and the largest one is kept, so
            // later and weaker bounces do not matter.
            if (impact < -1.0f) rebound = std::max(rebound, rb->Velocity().y);
        }
        EXPECT_NEAR(rebound / -impact, c.expectedRatio, 0.08f);
    }
}

TEST(Body, CentreOfMassLiesAmongTheSolidColliders) {
    // A body whose only collider hangs off to one side lands on it flat instead of toppling
    // around its object's origin.
    Engine engine;
    MakeGround();
    auto& root = SceneObject::Create("Prop");
    root.GetTransform().SetPosition({0, 2, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    auto& box = root.AddComponent<BoxCollider>();
    // The box spans x from -1.5 to -0.5, so nothing lies beneath the object's origin. Were the
    // mass centred there, the body would tip over its edge on landing.
    box.SetCenter({-1, 0, 0});
    Steps(engine, 150);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root.GetTransform().Position().x, 0.0f, 0.03f);
    EXPECT_LT(Quat::Angle(Quat::Identity(), root.GetTransform().Rotation()), 1.0f);
    // Position means the object's origin even though the centre of mass is 1 m away from it.
    EXPECT_NEAR(rb.Position().x, root.GetTransform().Position().x, 1e-4f);
    // MovePosition still places the object's origin.
    rb.SetIsKinematic(true);
    rb.MovePosition({3, 1, 0});
    Steps(engine, 1);
    EXPECT_NEAR(root.GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(root.GetTransform().Position().y, 1.0f, 1e-4f);
}

TEST(Body, AnAnimatedKinematicBodyKeepsItsColliderWhereItsTransformIsOverLongPlay) {
    // A kinematic limb turned a little every step, far from the origin, as an animation turns a
    // figure's arm: its collider (on its own object, or on a child) must stay where it was put.
    struct Case {
        const char* what;
        bool onChild;
    };
    for (const Case& c : {Case{"collider on the body's object", false}, Case{"collider on a child", true}}) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& torso = SceneObject::Create("Torso");
        torso.GetTransform().SetPosition({11.3f, 1.2f, 9.7f});
        auto& arm = SceneObject::Create("Arm");
        arm.GetTransform().SetParent(&torso.GetTransform(), false);
        arm.GetTransform().SetLocalPosition({0.3f, 0.47f, 0});
        arm.AddComponent<Rigidbody>().SetIsKinematic(true);
        SceneObject* holder = &arm;
        // With the child, the collider's place depends on two transforms, the sleeve's and the
        // arm's, and still has to follow the arm's body.
        if (c.onChild) {
            holder = &SceneObject::Create("Sleeve");
            holder->GetTransform().SetParent(&arm.GetTransform(), false);
            holder->GetTransform().SetLocalPosition({0, -0.1f, 0});
        }
        auto& capsule = holder->AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.075f);
        capsule.SetHeight(0.32f);
        capsule.SetCenter({0, -0.14f, 0});
        // 1500 steps are 30 s of play. Each pose is worked out from the time and not from the pose
        // before, so the transforms gather no error, and a drift could come just from the physics
        // side.
        for (int i = 0; i < 1500; ++i) {
            float t = static_cast<float>(i) * 0.02f;
            arm.GetTransform().SetLocalRotation(Quat::Euler(40 * std::sin(t * 3), 10 * std::sin(t), 12));
            // Turning the torso moves the arm in the world without touching the arm's own local
            // values, so the body has to follow its parent's motion too.
            torso.GetTransform().SetRotation(Quat::Euler(0, 180 + 5 * std::sin(t * 2), 0));
            Steps(engine, 1);
        }
        // A ray across where the capsule's middle is hits it there.
        const Vec3 middle = holder->GetTransform().TransformPoint({0, -0.14f, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(middle + Vec3(0, 0, -3), {0, 0, 1}, hit, 10));
        EXPECT_EQ(hit.collider, &capsule);
        // The ray travels along +z and meets the near side, one radius before the middle. The
        // tolerance leaves room for the tilt of the arm, since a slanted capsule is a little
        // thicker along the ray.
        EXPECT_NEAR(hit.point.z, middle.z - 0.075f, 0.02f);
        // Checked on the arm in both cases, because the body sits there even when the collider is
        // on the sleeve.
        EXPECT_TRUE(testsupport::Near(arm.GetComponent<Rigidbody>()->Position(),
                                      arm.GetTransform().Position(), 1e-4f));
    }
}
