/*
 * Checks Physics::Raycast against scenes whose hit distances can be worked out by hand. Range lays
 * colliders along the +z axis, and the rays meant to hit start at the origin, so a hit's distance
 * equals the z of the surface it meets. The first test varies mask and length over a fixed scene,
 * the second changes the scene between casts without stepping the engine, and the third builds one
 * shape at a time. Each scene creates its Engine before its objects.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

// Along +z from the origin: a trigger at z = 3 (layer 5), a solid box at z = 6 (layer 6), a body's
// child sphere at z = 9 (layer 7) and a disabled box at z = 1.5.
struct Range {
    // Members are built before the constructor body runs, so the engine exists by the first
    // SceneObject::Create call. The pointers below own nothing and are for use only while this
    // Range lives.
    Engine engine;
    SceneObject* trigger = nullptr;
    SceneObject* wall = nullptr;
    SceneObject* ballModel = nullptr;
    SceneObject* ballRoot = nullptr;
    BoxCollider* disabled = nullptr;

    Range() {
        trigger = &SceneObject::Create("Trigger");
        trigger->GetTransform().SetPosition({0, 0, 3});
        trigger->SetLayer(5);
        trigger->AddComponent<BoxCollider>().SetIsTrigger(true);
        wall = &SceneObject::Create("Wall");
        wall->GetTransform().SetPosition({0, 0, 6});
        wall->SetLayer(6);
        wall->AddComponent<BoxCollider>();
        ballRoot = &SceneObject::Create("BallRoot");
        ballRoot->GetTransform().SetPosition({0, 0, 9});
        ballRoot->AddComponent<Rigidbody>().SetUseGravity(false);
        ballModel = &SceneObject::Create("BallModel");
        ballModel->SetLayer(7);
        // The collider sits on the child and the Rigidbody on the parent, so a hit must find the
        // body further up the hierarchy. With false the child keeps its local position and so
        // lands at the parent's z = 9.
        ballModel->GetTransform().SetParent(&ballRoot->GetTransform(), false);
        ballModel->AddComponent<SphereCollider>();
        auto& off = SceneObject::Create("Off");
        off.GetTransform().SetPosition({0, 0, 1.5f});
        disabled = &off.AddComponent<BoxCollider>();
        // Half of 0.5 is 0.25, so once enabled the box has its near face at 1.5 - 0.25 = 1.25,
        // ahead of the trigger's 2.5.
        disabled->SetSize({0.5f, 0.5f, 0.5f});
        disabled->SetEnabled(false);
    }
};

}  // namespace

TEST(Raycast, NearestHitRespectsMaskDistanceAndDisabledColliders) {
    struct Case {
        const char* name;
        float maxDistance;
        std::uint32_t mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // Default boxes have side 1 and default spheres radius 0.5, so each surface lies half a unit
    // before its centre: 3 - 0.5 = 2.5, 6 - 0.5 = 5.5, 9 - 0.5 = 8.5. Bit n of the mask admits
    // layer n, so ~(1u << 5) drops just the trigger's layer. Lengths 2.0 and 2.6 lie on either
    // side of the face at 2.5.
    const Case cases[] = {
        {"everything: the trigger is hit first", 100.0f, Physics::ALL_LAYERS, "Trigger", 2.5f},
        {"triggers masked out", 100.0f, ~(1u << 5), "Wall", 5.5f},
        {"only the ball's layer", 100.0f, 1u << 7, "BallModel", 8.5f},
        {"too short", 2.0f, Physics::ALL_LAYERS, nullptr, 0.0f},
        {"just long enough", 2.6f, Physics::ALL_LAYERS, "Trigger", 2.5f},
        {"layer with nothing on it", 100.0f, 1u << 20, nullptr, 0.0f},
        {"unlimited distance", std::numeric_limits<float>::infinity(), 1u << 7, "BallModel", 8.5f},
    };
    Range r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        // Fatal on purpose: the lines after it dereference hit.collider, which a wrong answer
        // would leave unusable.
        ASSERT_EQ(got, c.expected != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->GetSceneObject().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The normal points back along the ray, out of the face that was struck.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u << 7));
    EXPECT_EQ(hit.rigidbody, r.ballRoot->GetComponent<Rigidbody>());
}

TEST(Raycast, SeesRunTimeChangesBeforeTheNextStep) {
    Range r;
    RaycastHit hit;
    // Enabling the disabled box makes it the nearest.
    r.disabled->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, r.disabled);
    EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);
    // Deactivating its object removes it again.
    r.disabled->GetSceneObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Trigger");
    // A wall moved by code is found where it now is, and a layer change counts at once.
    r.wall->GetTransform().SetPosition({0, 0, 2});
    // The wall's new near face is at 2 - 0.5 = 1.5. The mask admits only its layer, so nothing
    // else can answer.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u << 6));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    r.wall->SetLayer(8);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u << 6));
    // So is a static collider carried by a moving parent.
    auto& carrier = SceneObject::Create("Carrier");
    r.wall->GetTransform().SetParent(&carrier.GetTransform());
    // The wall stood at z = 2 under a carrier at the origin, so moving the carrier by 3 puts it at
    // 5 and its face at 4.5.
    carrier.GetTransform().SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u << 8));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // A ray that misses sideways hits nothing.
    EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    // A zero direction is no ray.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST(Raycast, ShapesAndScaleAreHitWhereTheyAre) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> build;
        float distance;
    };
    // The target stands at z = 10. The spheres give 10 - 2 = 8 and 10 - 3 * 0.5 = 8.5. The box
    // centre moves to 9 and half its depth is 2, giving 7. A capsule's height includes its round
    // ends, so lengthwise it reaches 4 / 2 = 2 forward, and from the side only its radius of 0.5
    // counts.
    const Case cases[] = {
        {"sphere radius 2", [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(2.0f); }, 8.0f},
        {"sphere scaled by 3",
         [](SceneObject& o) {
             o.GetTransform().SetLocalScale({3, 3, 3});
             o.AddComponent<SphereCollider>();
         },
         8.5f},
        {"box with centre offset",
         [](SceneObject& o) {
             auto& b = o.AddComponent<BoxCollider>();
             b.SetSize({1, 1, 4});
             b.SetCenter({0, 0, -1});
         },
         7.0f},
        {"capsule along z",
         [](SceneObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetDirection(2);
             c.SetHeight(4);
             c.SetRadius(0.5f);
         },
         8.0f},
        {"capsule along y, hit on its side",
         [](SceneObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetHeight(4);
             c.SetRadius(0.5f);
         },
         9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps the previous target out of the ray's way.
        Engine engine;
        auto& o = SceneObject::Create("Target");
        o.GetTransform().SetPosition({0, 0, 10});
        c.build(o);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
        EXPECT_NEAR(hit.distance, c.distance, 5e-3f);
    }
}
