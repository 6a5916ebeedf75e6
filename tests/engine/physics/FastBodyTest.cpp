#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

enum class Shape { Sphere, TwoSpheres };
enum class Drive { Thrown, Steered };

// A body flying along +z from z = `start`; gravity off so that only the wall is in its way.
SceneObject& MakeFlyer(Shape shape, float radius, float start) {
    auto& o = SceneObject::Create("Ball");
    o.GetTransform().SetPosition({0, 0, start});
    if (shape == Shape::Sphere) {
        o.AddComponent<SphereCollider>().SetRadius(radius);
    } else {
        // Two balls side by side on one body (a compound), its origin between them.
        for (float x : {-0.3f, 0.3f}) {
            auto& part = SceneObject::Create("Part");
            part.GetTransform().SetParent(&o.GetTransform(), false);
            part.GetTransform().SetLocalPosition({x, 0, 0});
            part.AddComponent<SphereCollider>().SetRadius(radius);
        }
    }
    o.AddComponent<Rigidbody>().SetUseGravity(false);
    return o;
}

}  // namespace

TEST(FastBody, ThrownOrSteeredBallsNeverPassThroughAThinWall) {
    // Twenty start offsets spread over one step of travel put the ball at every distance from
    // the wall when it reaches it.
    const int OFFSETS = 20;
    const float SPEEDS[] = {20.0f, 30.0f, 40.0f, 60.0f};
    struct Case {
        const char* name;
        Shape shape;
        float radius;
        bool kinematicWall;
    };
    const Case cases[] = {
        {"ball of radius 0.25", Shape::Sphere, 0.25f, false},
        {"ball of radius 0.15", Shape::Sphere, 0.15f, false},
        {"body of two balls of radius 0.15", Shape::TwoSpheres, 0.15f, false},
        {"ball of radius 0.15 at a kinematic wall", Shape::Sphere, 0.15f, true},
    };
    for (const Case& c : cases)
        for (Drive drive : {Drive::Thrown, Drive::Steered})
            for (float speed : SPEEDS) {
                SCOPED_TRACE(testing::Message()
                             << c.name << (drive == Drive::Thrown ? ", thrown" : ", steered") << " at "
                             << speed);
                int through = 0;
                for (int i = 0; i < OFFSETS; ++i) {
                    Engine engine;
                    auto& wall = SceneObject::Create("Wall");
                    wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.2f});
                    if (c.kinematicWall) wall.AddComponent<Rigidbody>().SetIsKinematic(true);
                    float start = -2.0f - speed * 0.02f * static_cast<float>(i) / OFFSETS;
                    auto& ball = MakeFlyer(c.shape, c.radius, start);
                    if (drive == Drive::Thrown) {
                        ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, speed});
                    } else {
                        auto& homing = ball.AddComponent<Homing>();
                        homing.target = {0, 0, 5};
                        homing.speed = speed;
                    }
                    Steps(engine, 40);
                    if (ball.GetTransform().Position().z > 0.0f) ++through;
                }
                EXPECT_EQ(through, 0) << "of " << OFFSETS;
            }
}

TEST(FastBody, BallKnockedFastIntoAThinWallStopsAtIt) {
    // A resting ball that a fast one knocks gets its speed from the contact, during the step: it
    // was not heading anywhere when the step began, and the wall behind it was not near it then.
    for (float speed : {40.0f, 60.0f})
        for (float gap : {0.1f, 0.2f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << speed << " units/s, " << gap << " from the wall");
            Engine engine;
            auto& wall = SceneObject::Create("Wall");
            wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.2f});
            auto& knocked = MakeFlyer(Shape::Sphere, 0.15f, -0.25f - gap);
            auto& thrown = MakeFlyer(Shape::Sphere, 0.15f, -2.0f);
            thrown.GetComponent<Rigidbody>()->SetVelocity({0, 0, speed});
            Steps(engine, 30);
            EXPECT_LT(knocked.GetTransform().Position().z, 0.0f);
            EXPECT_LT(thrown.GetTransform().Position().z, 0.0f);
        }
}

TEST(FastBody, OneColliderOffsetAndTurnedStillReportsTheObjectsPose) {
    // A body whose only collider sits on a turned, shifted child: the body is that shape itself,
    // yet Position, Rotation, MovePosition and the write-back speak of the body's object.
    Engine engine;
    auto& root = SceneObject::Create("Prop");
    root.GetTransform().SetPosition({1, 5, 2});
    root.GetTransform().SetRotation(Quat::Euler(0, 30, 0));
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& part = SceneObject::Create("Part");
    part.GetTransform().SetParent(&root.GetTransform(), false);
    part.GetTransform().SetLocalPosition({0.5f, 0, 0});
    part.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 45));
    auto& box = part.AddComponent<BoxCollider>();
    box.SetSize({1, 0.2f, 0.4f});
    box.SetCenter({0, 0.1f, 0});
    Steps(engine, 1);
    auto near = [](const Vec3& a, const Vec3& b) { return (a - b).Magnitude() < 1e-4f; };
    EXPECT_TRUE(near(rb.Position(), {1, 5, 2}));
    EXPECT_LT(Quat::Angle(rb.Rotation(), Quat::Euler(0, 30, 0)), 0.01f);
    // A push and a spin move the object; the child keeps its place on it.
    rb.SetVelocity({0, 0, 1});
    rb.SetAngularVelocity({0, 1, 0});
    Steps(engine, 10);
    EXPECT_TRUE(near(rb.Position(), root.GetTransform().Position()));
    EXPECT_LT(Quat::Angle(rb.Rotation(), root.GetTransform().Rotation()), 0.01f);
    EXPECT_TRUE(near(part.GetTransform().LocalPosition(), {0.5f, 0, 0}));
    EXPECT_LT(Quat::Angle(part.GetTransform().LocalRotation(), Quat::Euler(0, 0, 45)), 0.01f);
    // A ray finds the box where the child's pose puts it.
    Vec3 centre = part.GetTransform().TransformPoint({0, 0.1f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(centre + Vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &box);
    rb.SetAngularVelocity({0, 0, 0});
    rb.SetVelocity({0, 0, 0});
    rb.MovePosition({-3, 5, 0});
    Steps(engine, 1);
    EXPECT_TRUE(near(root.GetTransform().Position(), {-3, 5, 0}));
    // Moving the child on the body moves the shape with it.
    part.GetTransform().SetLocalPosition({0, 0, 1});
    Vec3 moved = part.GetTransform().TransformPoint({0, 0.1f, 0});
    ASSERT_TRUE(Physics::Raycast(moved + Vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, moved.y + 0.1f, 0.15f);
}
