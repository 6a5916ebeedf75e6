// Joints: they hold their bodies together while one of them is dynamic and stay inert between
// animated (kinematic) ones, their limits hold, jointed bodies do not collide, and a figure of
// bodies written in content falls as a ragdoll and comes to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/Expectations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;
using namespace physicstest;
using testsupport::Near;

namespace {

// A capsule limb hanging from its object's origin (its pivot) along -y, with a body.
SceneObject& Limb(const std::string& name, Transform* parent, const Vec3& localPosition, float length,
                  bool kinematic, float mass = 1.0f) {
    auto& o = SceneObject::Create(name);
    if (parent) o.GetTransform().SetParent(parent, false);
    o.GetTransform().SetLocalPosition(localPosition);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(length);
    capsule.SetCenter({0, -length * 0.5f, 0});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetIsKinematic(kinematic);
    return o;
}

Rigidbody& BodyOf(SceneObject& o) {
    return *o.GetComponent<Rigidbody>();
}

// How far apart the pivot is as seen from the two sides: the child's origin and the point the
// length of the parent below the parent's origin.
float PivotGap(SceneObject& parent, SceneObject& child, float parentLength) {
    return Vec3::Distance(parent.GetTransform().TransformPoint({0, -parentLength, 0}),
                          child.GetTransform().Position());
}

// The child's turn relative to its parent, as an angle about one local axis (degrees).
float TurnAbout(const SceneObject& parent, const SceneObject& child, int axis) {
    Quat q = parent.GetTransform().Rotation().Inverse() * child.GetTransform().Rotation();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    const float part = axis == 0 ? q.x : (axis == 1 ? q.y : q.z);
    return 2.0f * std::atan2(part, q.w) * Mathf::Rad2Deg;
}

// The angle between the child's limb direction (-y) and its parent's (degrees).
float SwingAngle(const SceneObject& parent, const SceneObject& child) {
    Vec3 a = parent.GetTransform().TransformDirection({0, -1, 0});
    Vec3 b = child.GetTransform().TransformDirection({0, -1, 0});
    float c = std::clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

}  // namespace

TEST(Joint, AFallingTumblingChainKeepsItsPivotTogetherAndItsTwoBodiesApart) {
    struct Case {
        const char* what;
        bool hinge;
        bool enableCollision;
    };
    const Case cases[] = {{"cone twist", false, false}, {"hinge", true, false}, {"colliding", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& upper = Limb("Upper", nullptr, {0, 20, 0}, 0.6f, false, 2.0f);
        auto& lower = Limb("Lower", &upper.GetTransform(), {0, -0.6f, 0}, 0.6f, false);
        Joint* joint = nullptr;
        if (c.hinge) {
            auto& h = lower.AddComponent<HingeJoint>();
            h.SetMinAngle(-120);
            h.SetMaxAngle(0);
            joint = &h;
        } else {
            joint = &lower.AddComponent<ConeTwistJoint>();
        }
        joint->SetAxis(c.hinge ? Vec3(1, 0, 0) : Vec3(0, -1, 0));
        joint->SetEnableCollision(c.enableCollision);
        joint->SetConnectedBody(&BodyOf(upper));
        std::vector<Hit> log;
        lower.AddComponent<Probe>(log);
        // Thrown sideways and spinning.
        BodyOf(upper).AddForce({4, 6, 0}, ForceMode::VelocityChange);
        BodyOf(upper).AddTorque({0, 2, 6}, ForceMode::VelocityChange);
        float worst = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Steps(engine, 1);
            worst = std::max(worst, PivotGap(upper, lower, 0.6f));
        }
        EXPECT_TRUE(joint->IsHolding());
        EXPECT_LT(upper.GetTransform().Position().y, 17.0f) << "it fell";
        EXPECT_GT(upper.GetTransform().Position().x, 3.0f) << "and flew sideways";
        EXPECT_LT(worst, 0.03f) << "the pivot stays together";
        // The capsules overlap at the pivot: only a joint that allows it lets them touch.
        EXPECT_EQ(Count(log, "collision", "Lower", "Upper"), c.enableCollision ? 1 : 0);
    }
}

TEST(Joint, LimitsHoldAgainstASpinIntoThem) {
    struct Case {
        const char* what;
        bool hinge;
        Vec3 spin;    // angular velocity given to the limb (world axes, rad/s)
        int axis;     // local axis whose turn is measured; -1: the swing away from rest
        float limit;  // degrees, signed for hinges
    };
    // The hinge turns about x between -10 and 60. The cone twists about its axis by at most 10,
    // swings about x (its swing axis) by at most 20 and about z by at most 40.
    const Case cases[] = {
        {"hinge, upper limit", true, {7, 0, 0}, 0, 60},  {"hinge, lower limit", true, {-7, 0, 0}, 0, -10},
        {"cone, first swing", false, {7, 0, 0}, -1, 20}, {"cone, second swing", false, {0, 0, 7}, -1, 40},
        {"cone, twist", false, {0, 7, 0}, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& post = Limb("Post", nullptr, {0, 5, 0}, 0.5f, true);
        auto& limb = Limb("Limb", &post.GetTransform(), {0, -0.5f, 0}, 0.8f, false);
        BodyOf(limb).SetUseGravity(false);
        if (c.hinge) {
            auto& h = limb.AddComponent<HingeJoint>();
            h.SetAxis({1, 0, 0});
            h.SetMinAngle(-10);
            h.SetMaxAngle(60);
            h.SetConnectedBody(&BodyOf(post));
        } else {
            auto& cone = limb.AddComponent<ConeTwistJoint>();
            cone.SetAxis({0, -1, 0});
            cone.SetSwingAxis({1, 0, 0});
            cone.SetSwingLimit1(20);
            cone.SetSwingLimit2(40);
            cone.SetTwistLimit(10);
            cone.SetConnectedBody(&BodyOf(post));
        }
        Steps(engine, 1);
        BodyOf(limb).SetAngularVelocity(c.spin);
        // A limit is found once passed, so the step that reaches it may overshoot by up to its
        // travel (8 degrees at 7 rad/s); the joint brings it back within a few steps.
        float furthest = 0.0f;
        int stepsPast = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(engine, 1);
            float a = c.axis < 0 ? SwingAngle(post, limb) : TurnAbout(post, limb, c.axis);
            if (std::abs(a) > std::abs(furthest)) furthest = a;
            stepsPast += std::abs(a) > std::abs(c.limit) + 2.0f ? 1 : 0;
        }
        EXPECT_EQ(furthest > 0, c.limit > 0) << furthest;
        EXPECT_LT(std::abs(furthest), std::abs(c.limit) + 8.1f) << "the limit holds";
        EXPECT_LE(stepsPast, 3) << "furthest " << furthest;
        EXPECT_GT(std::abs(furthest), std::abs(c.limit) - 2.0f) << "the spin reached it";
        EXPECT_LT(PivotGap(post, limb, 0.5f), 0.02f);
    }
}

TEST(Joint, ItIsInertBetweenKinematicBodiesAndLetsGoWhenDisabledOrItsBodyGoes) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& upper, SceneObject& lower)> during;  // after 0.2 s of fall
        bool holdsAfter;
    };
    const Case cases[] = {
        {"nothing", [](SceneObject&, SceneObject&) {}, true},
        {"joint disabled",
         [](SceneObject&, SceneObject& lower) { lower.GetComponent<HingeJoint>()->SetEnabled(false); },
         false},
        {"connected body destroyed",
         [](SceneObject& upper, SceneObject&) { DestroyImmediate(*upper.GetComponent<Rigidbody>()); }, false},
        {"animated again",
         [](SceneObject& upper, SceneObject& lower) {
             BodyOf(upper).SetIsKinematic(true);
             BodyOf(lower).SetIsKinematic(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& world = engine.GetSystem<PhysicsWorld>();
        auto& upper = Limb("Upper", nullptr, {0, 10, 0}, 0.6f, true);
        auto& lower = Limb("Lower", &upper.GetTransform(), {0, -0.6f, 0}, 0.6f, true);
        auto& hinge = lower.AddComponent<HingeJoint>();
        hinge.SetConnectedBody(&BodyOf(upper));
        // Animated: the joint does nothing, and the lower limb goes wherever its transform is put.
        Steps(engine, 2);
        EXPECT_EQ(world.HoldingJointCount(), 0);
        lower.GetTransform().SetLocalPosition({0.5f, -1.0f, 0});
        Steps(engine, 2);
        EXPECT_TRUE(Near(lower.GetTransform().LocalPosition(), {0.5f, -1.0f, 0}));
        lower.GetTransform().SetLocalPosition({0, -0.6f, 0});
        // Both dynamic: it holds from the next step.
        BodyOf(upper).SetIsKinematic(false);
        BodyOf(lower).SetIsKinematic(false);
        BodyOf(lower).AddForce({0, 0, 3}, ForceMode::VelocityChange);
        Steps(engine, 10);
        EXPECT_TRUE(hinge.IsHolding());
        EXPECT_EQ(world.HoldingJointCount(), 1);
        c.during(upper, lower);
        Steps(engine, 20);
        EXPECT_EQ(world.HoldingJointCount(), c.holdsAfter ? 1 : 0);
        EXPECT_EQ(hinge.IsHolding(), c.holdsAfter);
    }
}

TEST(Joint, ANestedBodyWrittenBeforeItsParentKeepsThePosePhysicsGaveIt) {
    // The child is made first, so it is written back before its parent; the parent's write must
    // not carry it along. Without gravity, the two fly apart in straight lines.
    Engine engine;
    auto& child = MakeBall("Child", {0, 0, 0}, 0.2f);
    auto& parent = MakeBall("Parent", {0, 0, 5}, 0.2f);
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    for (SceneObject* o : {&child, &parent})
        BodyOf(*o).SetUseGravity(false);
    BodyOf(parent).SetVelocity({3, 0, 0});
    BodyOf(child).SetVelocity({0, 2, 0});
    Steps(engine, 50);
    EXPECT_TRUE(Near(parent.GetTransform().Position(), {3, 0, 5}, 1e-3f));
    EXPECT_TRUE(Near(child.GetTransform().Position(), {0, 2, 0}, 1e-3f));
}

namespace {

// A small figure of six bodies, kinematic as an animated figure is: a torso hanging from its
// hips pivot upwards, a head, two arms and two legs, each hanging from its pivot.
const char* FIGURE = R"({
    "name": "Figure",
    "children": [{
        "name": "Torso", "transform": {"position": [0, 1.0, 0]},
        "components": [
            {"type": "Rigidbody", "_mass": 3, "_kinematic": true},
            {"type": "CapsuleCollider", "_radius": 0.2, "_height": 0.7, "_center": [0, 0.35, 0]}],
        "children": [
            {"name": "Head", "transform": {"position": [0, 0.75, 0]},
             "components": [
                {"type": "Rigidbody", "_kinematic": true},
                {"type": "SphereCollider", "_radius": 0.18, "_center": [0, 0.18, 0]},
                {"type": "ConeTwistJoint", "_connectedBody": "Torso", "_axis": [0, 1, 0],
                 "_swingLimit1": 30, "_swingLimit2": 30, "_twistLimit": 40}]},
            {"name": "ArmL", "transform": {"position": [-0.3, 0.65, 0]},
             "components": [
                {"type": "Rigidbody", "_kinematic": true},
                {"type": "CapsuleCollider", "_radius": 0.08, "_height": 0.6, "_center": [0, -0.3, 0]},
                {"type": "ConeTwistJoint", "_connectedBody": "Torso", "_axis": [0, -1, 0],
                 "_swingAxis": [1, 0, 0], "_swingLimit1": 80, "_swingLimit2": 60, "_twistLimit": 30}]},
            {"name": "ArmR", "transform": {"position": [0.3, 0.65, 0]},
             "components": [
                {"type": "Rigidbody", "_kinematic": true},
                {"type": "CapsuleCollider", "_radius": 0.08, "_height": 0.6, "_center": [0, -0.3, 0]},
                {"type": "ConeTwistJoint", "_connectedBody": "Torso", "_axis": [0, -1, 0],
                 "_swingAxis": [1, 0, 0], "_swingLimit1": 80, "_swingLimit2": 60, "_twistLimit": 30}]},
            {"name": "LegL", "transform": {"position": [-0.12, 0, 0]},
             "components": [
                {"type": "Rigidbody", "_mass": 1.5, "_kinematic": true},
                {"type": "CapsuleCollider", "_radius": 0.1, "_height": 0.95, "_center": [0, -0.475, 0]},
                {"type": "HingeJoint", "_connectedBody": "Torso", "_axis": [1, 0, 0],
                 "_minAngle": -90, "_maxAngle": 20}]},
            {"name": "LegR", "transform": {"position": [0.12, 0, 0]},
             "components": [
                {"type": "Rigidbody", "_mass": 1.5, "_kinematic": true},
                {"type": "CapsuleCollider", "_radius": 0.1, "_height": 0.95, "_center": [0, -0.475, 0]},
                {"type": "HingeJoint", "_connectedBody": "Torso", "_axis": [1, 0, 0],
                 "_minAngle": -90, "_maxAngle": 20}]}
        ]
    }]
})";

}  // namespace

TEST(Joint, AFigureWrittenInContentStandsWhileAnimatedAndTopplesToRestWhenPushed) {
    testsupport::TempAssets files;
    files.Write("templates/Figure.template.json", FIGURE);
    testsupport::LogCapture log;
    Engine engine;
    engine.GetSystem<AssetDatabase>().SetRoot(files.Dir());
    MakeGround();
    auto figure = Template::Load("Figure");
    ASSERT_TRUE(figure);
    SceneObject* root = Instantiate(*figure, {0, 0, 0}, Quat::Identity());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
    std::vector<Rigidbody*> bodies = root->GetComponentsInChildren<Rigidbody>();
    std::vector<Joint*> joints = root->GetComponentsInChildren<Joint>();
    ASSERT_EQ(bodies.size(), 6u);
    ASSERT_EQ(joints.size(), 5u);
    auto& torso = root->GetTransform().Find("Torso")->GetSceneObject();

    // Animated, it stands as placed.
    Steps(engine, 30);
    EXPECT_TRUE(Near(torso.GetTransform().Position(), {0, 1, 0}, 1e-5f));
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>().HoldingJointCount(), 0);

    // The death push: a velocity change on every body once they are dynamic.
    for (Rigidbody* body : bodies) {
        body->SetIsKinematic(false);
        body->AddForce({3, 1, 0}, ForceMode::VelocityChange);
    }
    Steps(engine, 250);
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>().HoldingJointCount(), 5);
    EXPECT_LT(Vec3::Dot(torso.GetTransform().Up(), Vec3::Up()), 0.5f) << "it toppled";
    EXPECT_GT(torso.GetTransform().Position().x, 0.5f) << "the way it was pushed";
    for (Rigidbody* body : bodies) {
        SCOPED_TRACE(body->GetSceneObject().Name());
        EXPECT_LT(body->Velocity().Magnitude(), 0.1f) << "at rest";
        EXPECT_GT(body->GetTransform().TransformPoint(body->GetComponent<Collider>()->Center()).y, 0.0f)
            << "on the ground, not in it";
    }
    for (Joint* joint : joints) {
        SCOPED_TRACE(joint->GetSceneObject().Name());
        const Transform& own = joint->GetTransform();
        const Transform& other = joint->ConnectedBody()->GetTransform();
        // The pivot in the torso's frame, as placed.
        Vec3 pivot = own.LocalPosition();
        EXPECT_LT(Vec3::Distance(other.TransformPoint(pivot), own.Position()), 0.05f) << "still joined";
    }
    for (const char* leg : {"LegL", "LegR"}) {
        float knee =
            TurnAbout(torso, root->GetTransform().Find(std::string("Torso/") + leg)->GetSceneObject(), 0);
        EXPECT_GT(knee, -95.0f) << leg;
        EXPECT_LT(knee, 25.0f) << leg;
    }
}
