/*
 * Runs small physics scenes for a fixed number of steps and checks which contact callbacks
 * arrived, how often, and on which side. A scene is built inside a live Engine, probes on its
 * objects add a Hit to a shared vector, and Steps moves the simulation on before Count tallies
 * hits by kind, receiver and other object, in that argument order. The log is declared ahead of
 * the engine, and the engine ahead of the objects made in it. Many tests are tables of cases that
 * build a fresh engine per case, so one case's objects and settings must not reach the next. Final
 * positions are often checked too, since a callback count alone does not show whether a solid
 * pushed back.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace physicstest;

namespace {

// A kinematic box facing -z at z = 0 and a ball flying at it along +z.
struct PaddleScene {
    // Declared before the engine because members are destroyed in reverse order: the engine and
    // the probes that write here go first, and the vector outlives them.
    std::vector<Hit> log;
    Engine engine;
    SceneObject* paddle = nullptr;
    SceneObject* ball = nullptr;

    // The paddle is 0.5 thick, so its near face is at z = -0.25 and a ball of radius 0.25 touches
    // it with its centre at z = -0.5. From z = -3 that is 2.5 units of flight, a quarter of a
    // second at the default speed of 10.
    explicit PaddleScene(float speed = 10.0f) {
        paddle = &SceneObject::Create("Paddle");
        paddle->AddComponent<BoxCollider>().SetSize({4, 4, 0.5f});
        paddle->AddComponent<Rigidbody>().SetIsKinematic(true);
        paddle->AddComponent<Probe>(log);
        ball = &MakeBall("Ball", {0, 0, -3}, 0.25f);
        ball->AddComponent<Probe>(log);
        auto* rb = ball->GetComponent<Rigidbody>();
        // Without gravity the flight stays straight, so the contact normal and the relative
        // velocity depend only on the velocity given here.
        rb->SetUseGravity(false);
        rb->SetVelocity({0, 0, speed});
    }
};

}  // namespace

// Checks the geometry of a hit from both sides: who is named, the relative velocity, and a normal
// that can be used directly to reflect the ball's direction. Running it with a slanted flight and
// with a turned paddle keeps a normal derived from the flight direction, or from a fixed axis,
// from passing.
TEST(Contact, BallHittingKinematicPaddleReportsToBothWithAReflectingNormal) {
    struct Case {
        const char* name;
        Vec3 paddleEuler;
        Vec3 velocity;
    };
    const Case cases[] = {
        {"head on", {0, 0, 0}, {0, 0, 10}},
        {"slanted", {0, 0, 0}, {3, 0, 9}},
        {"turned paddle", {0, 30, 0}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaddleScene s;
        // The turn and the new velocity are set before the first step, so the simulation never
        // runs with the constructor's defaults.
        s.paddle->GetTransform().SetEulerAngles(c.paddleEuler);
        s.ball->GetComponent<Rigidbody>()->SetVelocity(c.velocity);
        // Stays zero if the callback never runs; the dot product with the face below would then be
        // 0 instead of 1, so a missing hit fails there as well.
        Vec3 normalOnBall{};
        s.ball->GetComponent<Probe>()->onCollision = [&](const Collision& col) {
            normalOnBall = col.contacts.at(0).normal;
            EXPECT_EQ(col.collider.Get(), s.paddle->GetComponent<BoxCollider>());
            EXPECT_EQ(col.rigidbody.Get(), s.paddle->GetComponent<Rigidbody>());
            // Seen from the ball, the relative velocity keeps the sign of the ball's own motion
            // and is the speed before the bounce: 9 in the slanted case, not a reversed or reduced
            // value.
            EXPECT_NEAR(col.relativeVelocity.z, c.velocity.z, 1e-3f);
        };
        Steps(s.engine, 40);
        EXPECT_EQ(Count(s.log, "collision", "Ball", "Paddle"), 1);
        EXPECT_EQ(Count(s.log, "collision", "Paddle", "Ball"), 1);
        // The paddle's face normal, pointing back at the ball; the other side sees it reversed.
        Vec3 face = Quat::Euler(c.paddleEuler) * Vec3(0, 0, -1);
        EXPECT_NEAR(Vec3::Dot(normalOnBall, face), 1.0f, 1e-3f);
        // The paddle's own hits carry the normal from its point of view, opposite to its face
        // direction, hence -1 where the ball's side gives +1.
        for (auto& h : s.log)
            if (h.receiver == "Paddle") {
                EXPECT_NEAR(Vec3::Dot(h.normal, face), -1.0f, 1e-3f);
            }
        Vec3 in = c.velocity.Normalized();
        Vec3 out = Vec3::Reflect(in, normalOnBall);
        // The mirror formula written out with the known face, to compare with Reflect on the
        // reported normal. For the paddle turned by 30 degrees, in · face is -0.866, so expected
        // is in + 1.732 * face, and its z goes from 1 to 1 - 1.5 = -0.5.
        Vec3 expected = in - face * (2.0f * Vec3::Dot(in, face));
        EXPECT_NEAR((out - expected).Magnitude(), 0.0f, 1e-3f);
        // A reflected direction must lead away from the paddle. A normal of the wrong sign would
        // give the same reflection, which is why the normal is checked by itself above.
        EXPECT_GT(Vec3::Dot(out, face), 0.0f);
    }
}

// Pins down what counts as one contact: it starts when the pair touches and can be reported again
// only after the two have been apart. Resting jitter must not count as parting, while a real
// bounce must.
TEST(Contact, EachContactReportsOnceUntilThePairSeparates) {
    std::vector<Hit> log;
    Engine engine;
    MakeGround();
    auto& ball = MakeBall("Ball", {0, 1, 0}, 0.25f);
    ball.AddComponent<Probe>(log);
    // Landing, settling and resting for five seconds is one start of contact.
    Steps(engine, 250);
    EXPECT_EQ(Count(log, "collision", "Ball", "Ground"), 1);
    // Lifted clear and dropped again: a second one.
    ball.GetTransform().SetPosition({0, 1, 0});
    // Moving the ball by its transform has to end the old contact, otherwise this second landing
    // would be taken for the first one going on.
    Steps(engine, 60);
    EXPECT_EQ(Count(log, "collision", "Ball", "Ground"), 2);
    // A ball that bounces off the paddle and drifts away meets it again when sent back.
    PaddleScene s(10.0f);
    // 40 steps are 0.8 s. The hit comes after about 0.25 s, which leaves the rest for the ball to
    // bounce and drift clear of the paddle.
    Steps(s.engine, 40);
    // Stops the test here if the first hit is missing, because the count of two below would then
    // say nothing about a second meeting.
    ASSERT_EQ(Count(s.log, "collision", "Ball", "Paddle"), 1);
    s.ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    // At speed 5, 20 steps cover 2 units, so the ball must have drifted less than that from the
    // paddle for the second hit to fall within this window.
    Steps(s.engine, 20);
    EXPECT_EQ(Count(s.log, "collision", "Ball", "Paddle"), 2);
    EXPECT_EQ(Count(s.log, "collision", "Paddle", "Ball"), 2);
}

// A trigger without a body still reports a kinematic body that is moved by code, to both objects,
// once per entry. Leaving and coming back is a new entry; moving about inside is not.
TEST(Contact, KinematicBodyEnteringStaticTriggerReportsOncePerEntry) {
    std::vector<Hit> log;
    Engine engine;
    auto& zone = SceneObject::Create("Zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    zone.AddComponent<Probe>(log);
    auto& walker = SceneObject::Create("Walker");
    walker.AddComponent<CapsuleCollider>().SetRadius(0.3f);
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    walker.AddComponent<Probe>(log);
    walker.GetTransform().SetPosition({-5, 0, 0});
    // Walk through the zone, back out, and in again.
    auto walk = [&](float from, float to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            walker.GetTransform().SetPosition({from + (to - from) * i / steps, 0, 0});
            Steps(engine, 1);
        }
    };
    walk(-5, 0, 50);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Walker"), 1);
    EXPECT_EQ(Count(log, "trigger", "Walker", "Zone"), 1);
    walk(0, 0.2f, 20);  // moving inside does not report again
    EXPECT_EQ(Count(log, "trigger", "Zone", "Walker"), 1);
    walk(0.2f, 5, 50);
    // Comes back from the far side, so the second entry does not depend on the direction of the
    // first.
    walk(5, 0, 50);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Walker"), 2);
    EXPECT_EQ(Count(log, "trigger", "Walker", "Zone"), 2);
    // A trigger overlap must not be reported as a solid collision as well.
    EXPECT_EQ(Count(log, "collision", "Zone", "Walker"), 0);
}

// Covers pairs that overlap but must stay silent: those with no body on either side, and solid
// pairs whose only bodies are kinematic. A kinematic body with a trigger is left out on purpose,
// since that pair does report, as the walker entering the zone shows.
TEST(Contact, PairsWithoutAnyMovingBodyNeverReport) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger;
        int aBody, bBody;  // 0 none, 1 kinematic
    };
    const Case cases[] = {
        {"two static solids", false, false, 0, 0},    {"static trigger and static solid", true, false, 0, 0},
        {"two static triggers", true, true, 0, 0},    {"kinematic and static solids", false, false, 1, 0},
        {"two kinematic solids", false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Hit> log;
        Engine engine;
        auto make = [&](const char* name, bool trigger, int body, float x) -> SceneObject& {
            auto& o = SceneObject::Create(name);
            o.GetTransform().SetPosition({x, 0, 0});
            o.AddComponent<BoxCollider>().SetIsTrigger(trigger);
            // Any non-zero value gives a kinematic body; none of these cases makes a dynamic one.
            if (body) o.AddComponent<Rigidbody>().SetIsKinematic(true);
            o.AddComponent<Probe>(log);
            return o;
        };
        make("A", c.aTrigger, c.aBody, 0.0f);
        // The boxes are one unit wide, so centres 0.5 apart overlap from the first step.
        auto& b = make("B", c.bTrigger, c.bBody, 0.5f);
        Steps(engine, 5);
        // Moves one box deeper into the other, so that the silence is checked for a collider moved
        // at run time and not only for ones that were placed.
        b.GetTransform().SetPosition({0.2f, 0, 0});
        Steps(engine, 5);
        EXPECT_TRUE(log.empty()) << log.size() << " callbacks, first " << (log.empty() ? "" : log[0].kind);
    }
}

// Shows the ways to switch a pair off, each beside a control that must still collide. The expected
// outcome covers both the callbacks and the push: a stopped pair reports nothing and the ball
// falls through the ground.
TEST(Contact, IgnoreCollisionAndTheLayerMatrixStopAPair) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& ball, SceneObject& ground)> setup;
        bool expectContact;
    };
    const Case cases[] = {
        {"nothing set", [](SceneObject&, SceneObject&) {}, true},
        {"ignored pair",
         [](SceneObject& ball, SceneObject& ground) {
             Physics::IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>());
         },
         false},
        {"ignored then allowed again",
         [](SceneObject& ball, SceneObject& ground) {
             Physics::IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>());
             Physics::IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>(),
                                      false);
         },
         true},
        {"layers apart",
         [](SceneObject& ball, SceneObject& ground) {
             ball.SetLayer(13);
             ground.SetLayer(10);
             Physics::SetLayerCollision(13, 10, false);
         },
         false},
        {"other layers apart",
         [](SceneObject& ball, SceneObject& ground) {
             ball.SetLayer(13);
             ground.SetLayer(10);
             Physics::SetLayerCollision(13, 12, false);
         },
         true},
        {"ball moved onto a non-colliding layer at run time",
         [](SceneObject& ball, SceneObject& ground) {
             ground.SetLayer(10);
             Physics::SetLayerCollision(13, 10, false);
             // Two steps let the engine take up the ball on its first layer while it is still in
             // the air, so the change below acts on a collider already being simulated. The engine
             // is fetched through Current because the setup function receives only the two
             // objects.
             Steps(Engine::Current(), 2);
             ball.SetLayer(13);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Hit> log;
        Engine engine;
        auto& ground = MakeGround();
        ground.AddComponent<Probe>(log);
        auto& ball = MakeBall("Ball", {0, 1, 0}, 0.25f);
        ball.AddComponent<Probe>(log);
        // Runs once both objects exist and before the ball can land; a setup made later would find
        // the contact already reported.
        c.setup(ball, ground);
        Steps(engine, 60);
        EXPECT_EQ(Count(log, "collision", "Ball", "Ground"), c.expectContact ? 1 : 0);
        EXPECT_EQ(Count(log, "collision", "Ground", "Ball"), c.expectContact ? 1 : 0);
        // A ball resting on the ground at y = 0 has its centre at its radius, 0.25. A height below
        // -1 can only be reached through the ground.
        if (c.expectContact)
            EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.03f);
        else
            EXPECT_LT(ball.GetTransform().Position().y, -1.0f);  // fell through
    }
}

// Ignoring a pair in mid-contact takes effect on the push at once: the resting ball drops through.
// The hit already reported stays in the log, and no further one is added on the way down.
TEST(Contact, IgnoringWhileTouchingStopsThePushAndLaterContactsOnly) {
    std::vector<Hit> log;
    Engine engine;
    auto& ground = MakeGround();
    auto& ball = MakeBall("Ball", {0, 1, 0}, 0.25f);
    ball.AddComponent<Probe>(log);
    Steps(engine, 60);
    // The ball must be touching when the pair is ignored, otherwise this would repeat the simpler
    // case of ignoring before contact.
    ASSERT_EQ(Count(log, "collision", "Ball", "Ground"), 1);
    Physics::IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>());
    Steps(engine, 60);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
    EXPECT_EQ(Count(log, "collision", "Ball", "Ground"), 1);
}

// The collider sits on a child while the body sits on its parent. Both objects get the callback,
// but the ground is told of the child that holds the collider, not of the body's object.
TEST(Contact, CallbacksReachTheBodyObjectOfAChildCollider) {
    std::vector<Hit> log;
    Engine engine;
    auto& ground = MakeGround();
    ground.AddComponent<Probe>(log);
    auto& ball = SceneObject::Create("BallRoot");
    ball.GetTransform().SetPosition({0, 2, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<Probe>(log);
    auto& model = SceneObject::Create("Model");
    // With false the model sits at the root's centre instead of keeping its place in the world.
    // The last check relies on that: the root comes to rest at the model's radius, 0.3.
    model.GetTransform().SetParent(&ball.GetTransform(), false);
    model.AddComponent<SphereCollider>().SetRadius(0.3f);
    model.AddComponent<Probe>(log);
    Steps(engine, 100);
    EXPECT_EQ(Count(log, "collision", "Model", "Ground"), 1);
    EXPECT_EQ(Count(log, "collision", "BallRoot", "Ground"), 1);
    EXPECT_EQ(Count(log, "collision", "Ground", "Model"), 1);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.3f, 0.03f);
}

// Uses one box first as a trigger and then as a solid, with the same ball crossing it both ways,
// so the switch must take effect on a collider already in the simulation.
TEST(Contact, DynamicBallThroughTriggerAndTriggerSwitchedToSolid) {
    std::vector<Hit> log;
    Engine engine;
    auto& area = SceneObject::Create("DeadArea");
    area.GetTransform().SetPosition({0, 0, 0});
    auto& box = area.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    area.AddComponent<Probe>(log);
    auto& ball = MakeBall("Ball", {0, 0, -3}, 0.2f);
    ball.AddComponent<Probe>(log);
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    // 100 steps at speed 5 cover 10 units, taking the ball from z = -3 to about 7. Any slowing by
    // the trigger would show in the position check.
    Steps(engine, 100);
    EXPECT_EQ(Count(log, "trigger", "DeadArea", "Ball"), 1);
    EXPECT_EQ(Count(log, "trigger", "Ball", "DeadArea"), 1);
    EXPECT_GT(ball.GetTransform().Position().z, 5.0f);  // passed through
    // Now solid: the ball comes back and is stopped.
    box.SetIsTrigger(false);
    rb->SetVelocity({0, 0, -5});
    // Unhindered, the ball would be back at about z = -3 by now. The box's face is at z = 0.5, so
    // a centre still beyond that means it was stopped.
    Steps(engine, 100);
    EXPECT_EQ(Count(log, "collision", "Ball", "DeadArea"), 1);
    EXPECT_GT(ball.GetTransform().Position().z, 0.5f);
}

// Disabling a collider ends its overlaps. Enabling it again starts a new one although neither
// object has moved, so the trigger reports a second time.
TEST(Contact, DisabledColliderMakesNoContactsAndReportsAgainWhenEnabled) {
    std::vector<Hit> log;
    Engine engine;
    auto& zone = SceneObject::Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    zone.AddComponent<Probe>(log);
    auto& walker = SceneObject::Create("Walker");
    walker.AddComponent<SphereCollider>();
    walker.AddComponent<Rigidbody>().SetIsKinematic(true);
    Steps(engine, 2);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Walker"), 1);
    box.SetEnabled(false);
    // Steps must run while the collider is off, so that the engine sees the pair apart before it
    // comes back.
    Steps(engine, 5);
    box.SetEnabled(true);
    Steps(engine, 2);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Walker"), 2);
}

// Changes the scene from inside a collision callback, while the same step still has another ball's
// contact to deliver. Whatever the action does, the ball's own hit must be logged once, and the
// other ball must get its hit unless the ground it landed on is gone.
TEST(Contact, DestroyingOrDeactivatingInsideCallbacksIsSafe) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& self, const Collision& c)> action;
        // Whether the ball's object still exists after the run. Deactivating it or removing only
        // its collider leaves the object in place.
        bool ballRemains;
        int otherHits;  // the other ball lands in the same step, after this one
    };
    const Case cases[] = {
        {"destroy immediately", [](SceneObject& self, const Collision&) { DestroyImmediate(self); }, false,
         1},
        {"destroy at end of frame", [](SceneObject& self, const Collision&) { Destroy(self); }, false, 1},
        {"deactivate", [](SceneObject& self, const Collision&) { self.SetActive(false); }, true, 1},
        {"destroy the other side (the ground, before the other ball's turn)",
         [](SceneObject&, const Collision& c) { DestroyImmediate(*c.object); }, true, 0},
        {"destroy own collider",
         [](SceneObject& self, const Collision&) { DestroyImmediate(*self.GetComponent<Collider>()); }, true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Hit> log;
        Engine engine;
        // Two balls land on the ground in the same step, and a probe on the ground too.
        auto& ground = MakeGround();
        ground.AddComponent<Probe>(log);
        auto& ball = MakeBall("Ball", {0, 1, 0}, 0.25f);
        // Same height and radius as the first ball, so both land in the same step; 2 units to the
        // side keeps them from touching each other.
        auto& other = MakeBall("Other", {2, 1, 0}, 0.25f);
        other.AddComponent<Probe>(log);
        // Follows the object's lifetime and turns false once it is destroyed. The plain reference
        // `ball` gives no such sign and must not be used after the run.
        Ref<SceneObject> ballRef = &ball;
        auto& probe = ball.AddComponent<Probe>(log);
        probe.onCollision = [&ball, &c](const Collision& col) { c.action(ball, col); };
        Steps(engine, 80);
        EXPECT_EQ(static_cast<bool>(ballRef), c.ballRemains);
        EXPECT_EQ(Count(log, "collision", "Ball", "Ground"), 1);
        EXPECT_EQ(Count(log, "collision", "Other", "Ground"), c.otherHits);
        // Runs on after the checks, so that anything left over from the removed objects or
        // colliders would come up in later steps.
        Steps(engine, 20);
    }
}

// An exception thrown in one callback must not leave the step or keep the other side from its own
// callback; its text goes to the engine log instead.
TEST(Contact, FailingCallbackIsReportedAndOthersStillRun) {
    // Set up before the engine, so it is already listening when the callback fails and is removed
    // only after the engine is gone.
    testsupport::LogCapture logs;
    std::vector<Hit> log;
    Engine engine;
    auto& ground = MakeGround();
    ground.AddComponent<Probe>(log);
    auto& ball = MakeBall("Ball", {0, 1, 0}, 0.25f);
    ball.AddComponent<Probe>(log).onCollision = [](const Collision&) { throw std::runtime_error("boom"); };
    Steps(engine, 60);
    EXPECT_EQ(Count(log, "collision", "Ground", "Ball"), 1);
    EXPECT_TRUE(logs.Contains("boom"));
}

// Settings changed on a resting ball must not end and restart its contact with the ground. If a
// change did so, the count would go from 1 to 2 during the 50 steps that follow.
TEST(Contact, ChangesToAColliderDoNotRepeatContactsThatGoOn) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& ball, SceneObject& third)> change;
    };
    const Case cases[] = {
        {"layer change", [](SceneObject& ball, SceneObject&) { ball.SetLayer(13); }},
        {"ignoring a third collider",
         [](SceneObject& ball, SceneObject& third) {
             // The third box stands 5 units away and never touches the ball, so ignoring it must
             // leave the ground contact alone.
             Physics::IgnoreCollision(*ball.GetComponent<Collider>(), *third.GetComponent<Collider>());
         }},
        {"mass change",
         [](SceneObject& ball, SceneObject&) { ball.GetComponent<Rigidbody>()->SetMass(300); }},
        {"radius change",
         [](SceneObject& ball, SceneObject&) { ball.GetComponent<SphereCollider>()->SetRadius(0.26f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Hit> log;
        Engine engine;
        MakeGround();
        auto& third = SceneObject::Create("Third");
        third.GetTransform().SetPosition({5, 0.5f, 0});
        third.AddComponent<BoxCollider>();
        auto& ball = MakeBall("Ball", {0, 0.5f, 0}, 0.25f);
        ball.AddComponent<Probe>(log);
        Steps(engine, 100);
        ASSERT_EQ(Count(log, "collision", "Ball", "Ground"), 1);
        c.change(ball, third);
        Steps(engine, 50);
        EXPECT_EQ(Count(log, "collision", "Ball", "Ground"), 1);
        EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.03f);
    }
}

// Crosses four ways of carrying a trigger by code with three kinds of target. In each pairing the
// trigger must enter where its transform has put it, and a ray must find it there even before the
// next step.
TEST(Contact, BodyTriggerMovedByCodeIsFoundAndEntersWhereItNowIs) {
    // Each way a trigger that belongs to a body can be carried by code: `Build` makes the trigger's
    // object, named "Mover", and returns the transform that code moves (it starts at the origin).
    struct Mover {
        const char* name;
        std::function<Transform&()> build;
    };
    const Mover movers[] = {
        {"kinematic body with the trigger on its object",
         [] {
             auto& o = SceneObject::Create("Mover");
             o.AddComponent<BoxCollider>().SetIsTrigger(true);
             o.AddComponent<Rigidbody>().SetIsKinematic(true);
             // The reference wrapper matters: the lambda's return type is deduced, and returning
             // the transform directly would drop the reference and try to hand back a copy. The
             // wrapper converts to the Transform& that `build` promises.
             return std::ref(o.GetTransform());
         }},
        {"kinematic body carried by its parent",
         [] {
             auto& carrier = SceneObject::Create("Carrier");
             auto& o = SceneObject::Create("Mover");
             o.GetTransform().SetParent(&carrier.GetTransform());
             o.AddComponent<BoxCollider>().SetIsTrigger(true);
             o.AddComponent<Rigidbody>().SetIsKinematic(true);
             return std::ref(carrier.GetTransform());
         }},
        {"trigger on a child of a kinematic body",
         [] {
             auto& root = SceneObject::Create("Root");
             root.AddComponent<Rigidbody>().SetIsKinematic(true);
             auto& o = SceneObject::Create("Mover");
             o.GetTransform().SetParent(&root.GetTransform());
             o.AddComponent<BoxCollider>().SetIsTrigger(true);
             return std::ref(root.GetTransform());
         }},
        {"held ball: frozen trigger ball in a hand",
         [] {
             auto& hand = SceneObject::Create("Hand");
             auto& o = MakeBall("Mover", {0, 0, 0});
             o.GetComponent<SphereCollider>()->SetIsTrigger(true);
             // This body is not kinematic; with all motion frozen, only the hand's transform can
             // carry it along.
             o.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
             o.GetTransform().SetParent(&hand.GetTransform());
             return std::ref(hand.GetTransform());
         }},
    };
    struct Target {
        const char* name;
        bool trigger;
        bool kinematic;
    };
    const Target targets[] = {
        {"static trigger", true, false}, {"static solid", false, false}, {"kinematic trigger", true, true}};
    for (const Mover& m : movers)
        for (const Target& t : targets) {
            SCOPED_TRACE(testing::Message() << m.name << " into a " << t.name);
            std::vector<Hit> log;
            Engine engine;
            auto& target = SceneObject::Create("Target");
            target.AddComponent<BoxCollider>().SetIsTrigger(t.trigger);
            if (t.kinematic) target.AddComponent<Rigidbody>().SetIsKinematic(true);
            target.AddComponent<Probe>(log);
            Transform& driver = m.build();
            // The mover is built at the origin, on top of the target, so it has to be moved away
            // before the first step or an entry would already be logged.
            driver.SetPosition({-6, 0, 0});
            Steps(engine, 2);
            ASSERT_TRUE(log.empty());
            // Moved onto the target by code: both sides hear of it once.
            driver.SetPosition({0.3f, 0, 0});
            Steps(engine, 2);
            // Reported as a trigger even when the target is solid, because one trigger in the pair
            // is enough.
            EXPECT_EQ(Count(log, "trigger", "Target", "Mover"), 1);
            // Moved on again: a ray finds it at its new place and nothing where it was.
            driver.SetPosition({6, 0, 0});
            RaycastHit hit;
            // No step runs between the move and this ray, so the query itself has to take in the
            // new transform. From y = 5 down to the mover's top at y = 0.5 the distance is 4.5.
            bool found = Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit);
            EXPECT_TRUE(found);
            // The hit is read only when the ray found something, so a miss is a plain failure and
            // not a read of an unset collider.
            if (found) {
                EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Mover");
                EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
            }
            // Looks at the first parking place, x = -6. At 0.3, the place it has just left, the
            // target itself would be in the ray's way.
            EXPECT_FALSE(Physics::Raycast({-6, 5, 0}, {0, -1, 0}, hit));
            // Lets the engine see the pair apart, so that the return counts as a second entry.
            Steps(engine, 2);
            driver.SetPosition({-0.3f, 0, 0});
            Steps(engine, 2);
            EXPECT_EQ(Count(log, "trigger", "Target", "Mover"), 2);
        }
}

// The opposite demand to resting contacts: a ball that is thrown off and driven back in has to
// report each new hit, however short the gap between them.
TEST(Contact, BallSteeredIntoABodyHitsItAgainEachTimeItIsPushedBackIn) {
    // A homing ball keeps steering at a point inside its target; every push back in after it
    // bounced off is a new hit (a target with three health dies to one homing ball).
    struct Target {
        const char* name;
        std::function<void(SceneObject&)> build;
    };
    const Target targets[] = {
        {"kinematic capsule (an enemy)",
         [](SceneObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.SetRadius(0.4f);
             capsule.SetHeight(1.8f);
             o.AddComponent<Rigidbody>().SetIsKinematic(true);
         }},
        {"static box (a barricade)",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>().SetSize({2, 2, 0.2f});
         }},
        {"heavy dynamic box",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>();
             auto& rb = o.AddComponent<Rigidbody>();
             rb.SetMass(300);
             rb.SetUseGravity(false);
         }},
    };
    for (const Target& t : targets)
        for (float speed : {20.0f, 30.0f, 60.0f}) {
            SCOPED_TRACE(testing::Message() << t.name << " at " << speed);
            std::vector<Hit> log;
            Engine engine;
            auto& target = SceneObject::Create("Target");
            t.build(target);
            target.AddComponent<Probe>(log);
            // Placed slightly off the target's axis, so the hits are not perfectly central.
            auto& ball = MakeBall("Ball", {0.1f, 0.2f, -3}, 0.25f);
            ball.GetComponent<Rigidbody>()->SetUseGravity(false);
            ball.AddComponent<Probe>(log);
            auto& homing = ball.AddComponent<Homing>();
            homing.speed = speed;
            Steps(engine, 50);
            EXPECT_GE(Count(log, "collision", "Ball", "Target"), 3);
            // However many hits there are, both sides must have received the same number.
            EXPECT_EQ(Count(log, "collision", "Target", "Ball"), Count(log, "collision", "Ball", "Target"));
            // Each hit is met at the steering speed (the heavy box drifts off a little).
            for (const Hit& h : log)
                if (h.receiver == "Ball") {
                    // Later hits must not report a speed worn down by earlier bounces. The
                    // tolerance is a tenth of the speed, so ±2 at 20.
                    EXPECT_NEAR(h.relativeVelocity.Magnitude(), speed, 0.1f * speed);
                }
            // Compared with the target's present position and not with the origin, because the
            // heavy box may have been pushed along.
            EXPECT_LT(ball.GetTransform().Position().z, target.GetTransform().Position().z);  // never through
        }
}

// The counterpart to the homing ball: here the pair stays together for the whole run, so 150 steps
// must give exactly one start. Only A carries a probe, so the count is taken from its side.
TEST(Contact, ContactsThatGoOnStartOnce) {
    // Resting, rolling, carried or gently steered: the pair never separates, so it starts once.
    struct Case {
        const char* name;
        std::function<void(std::vector<Hit>&)> build;  // makes "A" and "B"; A is probed
        std::function<void(int step)> drive;           // runs before each step
        const char* kind;
    };
    // Shared by the build and drive functions of the held-ball cases. Build sets it anew for each
    // engine, and drive may only run after that, since a pointer from an earlier case refers to an
    // object of an engine that is gone.
    SceneObject* hand = nullptr;
    const Case cases[] = {
        {"ball resting on the ground",
         [](std::vector<Hit>& log) {
             MakeGround("B");
             MakeBall("A", {0, 0.6f, 0}, 0.25f).AddComponent<Probe>(log);
         },
         nullptr, "collision"},
        {"ball rolling on the ground",
         [](std::vector<Hit>& log) {
             MakeGround("B");
             // Starts exactly at its resting height, so it rolls from the first step without a
             // drop and a bounce that could split the contact.
             auto& ball = MakeBall("A", {-5, 0.25f, 0}, 0.25f);
             ball.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
             ball.AddComponent<Probe>(log);
         },
         nullptr, "collision"},
        {"ball steered along the ground",
         [](std::vector<Hit>& log) {
             MakeGround("B");
             auto& ball = MakeBall("A", {-5, 0.25f, 0}, 0.25f);
             ball.AddComponent<Probe>(log);
             auto& homing = ball.AddComponent<Homing>();
             // 24 units at most are covered in 150 steps at speed 8, so the ball, starting 25
             // units away, is still being steered when the run ends.
             homing.target = {20, 0.25f, 0};
             homing.speed = 8;
         },
         nullptr, "collision"},
        {"held ball in the moving hand",
         [&hand](std::vector<Hit>& log) {
             hand = &SceneObject::Create("B");
             hand->AddComponent<SphereCollider>().SetRadius(0.2f);
             hand->AddComponent<Rigidbody>().SetIsKinematic(true);
             // The centres are 0.3 apart and the radii add up to 0.4, so ball and hand overlap by
             // 0.1 from the start. As a child of the hand, the ball keeps that distance while the
             // hand moves and turns.
             auto& ball = MakeBall("A", {0, 0, 0.3f}, 0.2f);
             ball.GetComponent<SphereCollider>()->SetIsTrigger(true);
             ball.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
             ball.GetTransform().SetParent(&hand->GetTransform());
             ball.AddComponent<Probe>(log);
         },
         [&hand](int step) {
             hand->GetTransform().SetPosition({0.05f * step, 0.02f * step, 0});
             hand->GetTransform().SetRotation(Quat::Euler(0, 2.0f * step, 0));
         },
         "trigger"},
        {"held ball steered while in the moving hand",
         [&hand](std::vector<Hit>& log) {
             hand = &SceneObject::Create("B");
             hand->AddComponent<SphereCollider>().SetRadius(0.2f);
             hand->AddComponent<Rigidbody>().SetIsKinematic(true);
             auto& ball = MakeBall("A", {0, 0, 0.3f}, 0.2f);
             ball.GetComponent<SphereCollider>()->SetIsTrigger(true);
             ball.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
             ball.GetTransform().SetParent(&hand->GetTransform());
             ball.AddComponent<Probe>(log);
             auto& homing = ball.AddComponent<Homing>();
             // Steers the ball hard away from the hand. The frozen constraints must win, or it
             // would leave the overlap and enter it again.
             homing.target = {0, 0, -5};
             homing.speed = 30;
         },
         [&hand](int step) {
             hand->GetTransform().SetPosition({0.05f * step, 0, 0});
         },
         "trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Hit> log;
        Engine engine;
        c.build(log);
        for (int i = 0; i < 150; ++i) {
            // Cases without a drive pass nullptr, which makes an empty function that would throw
            // if called.
            if (c.drive) c.drive(i);
            Steps(engine, 1);
        }
        EXPECT_EQ(Count(log, c.kind, "A", "B"), 1);
    }
}

TEST(Contact, StaticTriggerPlacedOrMovedOntoASleepingBallFindsIt) {
    // Colliders without a body rest between the steps they are placed or moved in; a sleeping
    // ball must still be found by one that appears or arrives over it.
    std::vector<Hit> log;
    Engine engine;
    MakeGround();
    auto& ball = MakeBall("Ball", {0, 0.25f, 0}, 0.25f);
    Steps(engine, 200);
    // The point of the test depends on this: a ball still awake would be found by the trigger in
    // the ordinary way.
    ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    auto& zone = SceneObject::Create("Zone");
    zone.AddComponent<Probe>(log);
    auto& box = zone.AddComponent<BoxCollider>();
    // Made a trigger before the next step runs, so the engine never simulates the box as a solid
    // lying across the ball.
    box.SetIsTrigger(true);
    Steps(engine, 2);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Ball"), 1);
    zone.GetTransform().SetPosition({5, 0, 0});
    // The steps at x = 5 let the overlap end; moving away and straight back would look like no
    // move at all.
    Steps(engine, 2);
    zone.GetTransform().SetPosition({0, 0, 0});
    Steps(engine, 2);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Ball"), 2);
    Steps(engine, 20);  // resting together is one overlap
    EXPECT_EQ(Count(log, "trigger", "Zone", "Ball"), 2);
    // The third way for a trigger to appear over the ball, after being created there and being
    // moved there: switched off and on in place.
    box.SetEnabled(false);
    Steps(engine, 2);
    box.SetEnabled(true);
    Steps(engine, 2);
    EXPECT_EQ(Count(log, "trigger", "Zone", "Ball"), 3);
}
