// Bodies, colliders and the layer matrix written in content files load and behave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/Template.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;
using namespace physicstest;

namespace {

// These numbers must match the ones SetUp writes into TagsAndLayers.json. Content names layers by
// name, but GetLayerCollision takes numbers, so a mismatch would make the matrix test ask about
// the wrong pairs.
constexpr int PLAYER = 8, GROUND = 10, BALL = 13, CORPSE = 16, PHASE_TRIGGER = 17;

// A ball with a disabled touch-area trigger on a child, the way the game's ball is built.
const char* BALL_TEMPLATE = R"({
    "name": "Ball", "layer": "Ball",
    "components": [
        {"type": "Rigidbody", "_mass": 2.5, "_constraints": ["FreezeRotationX", "FreezeRotationZ"],
         "_maxAngularVelocity": 5},
        {"type": "SphereCollider", "_radius": 0.25, "_friction": 0.4, "_bounciness": 0.1}
    ],
    "children": [
        {"name": "TouchArea", "layer": "Ball",
         "components": [{"type": "SphereCollider", "enabled": false, "_isTrigger": true, "_radius": 0.6}]}
    ]
})";

// Gives each test a folder of content files shared by its engines. The Engine itself is made by
// the test and not here, so a test can write extra files before the physics world exists, and the
// looped tests can start a fresh engine for every case over the same folder.
class AuthoringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // "Yard" is the name that Build writes the scene under and asks for, so the two must stay
        // the same.
        Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Yard"]})");
        // Only the layers that the scenes, templates and rules refer to are named. The others,
        // such as 31, stay nameless and can be reached by number alone, which the matrix test
        // relies on.
        Write("resources/TagsAndLayers.json", R"({"type": "TagsAndLayers", "_tags": ["Untagged"],
            "_layers": [{"Name": "Default", "Number": 0}, {"Name": "Player", "Number": 8},
                        {"Name": "Ground", "Number": 10}, {"Name": "Ball", "Number": 13},
                        {"Name": "Corpse", "Number": 16}, {"Name": "PhaseTrigger", "Number": 17}]})");
        Write("templates/Ball.template.json", BALL_TEMPLATE);
    }
    void Write(const std::string& rel, const std::string& text) { _files.Write(rel, text); }
    /// Points the engine's assets at the fixture folder (before anything makes the physics
    /// world, which reads its settings from there) and builds the scene "Yard" from `json`.
    bool Build(Engine& engine, const std::string& json) {
        // Written again on each call, so a test that loops over cases can give every one its own
        // scene under the same name.
        Write("scenes/Yard.scene.json", json);
        AssetDatabase& db = engine.GetSystem<AssetDatabase>();
        db.SetRoot(_dir.string());
        // The result is the outcome of loading the scene: false when the file is refused, which
        // BadPhysicsFieldsAreRefusedWithFileAndPath expects. Faulty physics settings do not make
        // it false.
        return db.BuildScene(engine.CreateScene("Yard", 0), "Yard");
    }
    // Needs Build to have run, because the template is looked up under the asset root set there.
    // Returns null when the template does not load.
    SceneObject* DropBall(const Vec3& at) {
        auto ball = Template::Load("Ball");
        return ball ? Instantiate(*ball, at, Quat::Identity()) : nullptr;
    }
    // Spells the full path the way log messages do, so that tests can look for a message about one
    // particular file.
    std::string File(const std::string& rel) const { return (_dir / rel).string(); }

    testsupport::TempAssets _files;
    // Bound to a path held by _files, so it must stay declared after it: members are initialised
    // in the order of their declaration.
    const std::filesystem::path& _dir = _files.Path();
};

// A 40 x 1 x 40 floor whose top face is at y = 0 (the box is lowered by its centre), and a post
// lying along x at height 1: 3 long, 0.2 thick.
const char* YARD = R"({"objects": [
    {"name": "Floor", "layer": "Ground",
     "components": [{"type": "BoxCollider", "_size": [40, 1, 40], "_center": [0, -0.5, 0]}]},
    {"name": "Post", "transform": {"position": [5, 1, 0]},
     "components": [{"type": "CapsuleCollider", "_direction": 0, "_height": 3, "_radius": 0.2}]}
]})";

}  // namespace

TEST_F(AuthoringTest, ABallTemplateDroppedOnAnAuthoredFloorComesToRest) {
    Engine engine;
    // Made before Build so that errors logged while loading are counted too.
    testsupport::LogCapture log;
    ASSERT_TRUE(Build(engine, YARD));
    SceneObject* ball = DropBall({0, 3, 0});
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);

    auto* body = ball->GetComponent<Rigidbody>();
    auto* sphere = ball->GetComponent<SphereCollider>();
    // The trigger sits on the child, so it has to be fetched through the child's transform.
    // GetComponent on the ball gives the solid sphere.
    auto* touch = ball->GetTransform().Find("TouchArea")->GetSceneObject().GetComponent<SphereCollider>();
    ASSERT_TRUE(body && sphere && touch);
    EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
    EXPECT_EQ(body->Constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_FLOAT_EQ(body->MaxAngularVelocity(), 5.0f);
    EXPECT_TRUE(body->UseGravity()) << "fields left out keep their defaults";
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FLOAT_EQ(sphere->Friction(), 0.4f);
    EXPECT_FLOAT_EQ(sphere->Bounciness(), 0.1f);
    EXPECT_FALSE(sphere->IsTrigger());
    EXPECT_TRUE(touch->IsTrigger());
    EXPECT_FALSE(touch->Enabled());
    EXPECT_EQ(touch->AttachedRigidbody(), body) << "a child's collider belongs to the ball's body";

    // 150 steps of 0.02 s are 3 s. The ball falls 2.75 m, from 3 down to its resting height of
    // 0.25, in about 0.75 s, and the rest of the time is for settling.
    Steps(engine, 150);
    // Resting on the floor's top face: the radius and the box's size and centre all count.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f);
    // The height alone would also fit a ball caught while passing, so the speed has to be near
    // zero as well.
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
    // The three are the floor, the post and the ball's own sphere.
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>().ColliderCount(), 3) << "the disabled touch area is out";

    // The post lies along x: a ray straight down 1.2 from its middle meets the top of its shaft.
    RaycastHit hit;
    // The post is centred at x = 5 and 3 long, so it reaches from 3.5 to 6.5, and its straight
    // part ends 0.2 earlier, at 6.3. The ray at 6.2 still meets the shaft, whose top is at 1 + 0.2
    // = 1.2. A capsule standing along y or z would be missed altogether, so this also proves that
    // `_direction` was read.
    ASSERT_TRUE(Physics::Raycast(Vec3(6.2f, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(&hit.collider->GetSceneObject(), SceneObject::Find("Post"));
    EXPECT_NEAR(hit.point.y, 1.2f, 0.005f);
}

TEST_F(AuthoringTest, ConstraintsAreWrittenAsAListOfFlags) {
    using C = RigidbodyConstraints;
    // The list read back is a tidied form of the one written. Position flags come before rotation
    // flags whatever the order in the file, three single axes fold into the name for the whole
    // group, both groups together become FreezeAll, and a repeated flag or "None" adds nothing. So
    // ["FreezeRotation", "FreezePositionY"] comes back with FreezePositionY first.
    struct Case {
        const char* list;
        C expected;
        std::vector<C> readBack;  // what the data files get back
    } cases[] = {
        {"[]", C::None, {}},
        {R"(["FreezePositionY"])", C::FreezePositionY, {C::FreezePositionY}},
        {R"(["FreezeRotation", "FreezePositionY"])",
         C::FreezeRotation | C::FreezePositionY,
         {C::FreezePositionY, C::FreezeRotation}},
        {R"(["FreezePositionX", "FreezePositionY", "FreezePositionZ"])",
         C::FreezePosition,
         {C::FreezePosition}},
        {R"(["FreezePosition", "FreezeRotation"])", C::FreezeAll, {C::FreezeAll}},
        {R"(["FreezeRotationY", "FreezeRotationY", "None"])", C::FreezeRotationY, {C::FreezeRotationY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // A new engine for each case, so that Find("Crate") cannot return the crate of the case
        // before.
        Engine engine;
        testsupport::LogCapture log;
        // The list is pasted into the scene as raw JSON, so every entry in the table has to be a
        // complete array.
        ASSERT_TRUE(Build(engine, std::string(R"({"objects": [{"name": "Crate", "components": [
            {"type": "Rigidbody", "_constraints": )") +
                                      c.list + "}]}]}"));
        auto* body = SceneObject::Find("Crate")->GetComponent<Rigidbody>();
        EXPECT_EQ(body->Constraints(), c.expected);
        // Comparing vectors checks the order of the flags as well as which ones are present.
        EXPECT_EQ(body->ConstraintList(), c.readBack);
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

TEST_F(AuthoringTest, BodiesAndCollidersChangedInCodeAreCopiedAndWrittenBack) {
    Engine engine;
    testsupport::LogCapture log;
    ASSERT_TRUE(Build(engine, YARD));
    SceneObject* ball = DropBall({0, 3, 0});
    ASSERT_NE(ball, nullptr);
    // Every value set from here on differs from the template's, for example mass 300 against 2.5
    // and touch radius 0.9 against 0.6. A copy that went back to the template instead of the live
    // object would fail the checks.
    auto& body = *ball->GetComponent<Rigidbody>();
    body.SetMass(300);
    body.SetIsKinematic(true);
    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    ball->GetComponent<SphereCollider>()->SetCenter({0, 0.1f, 0});
    auto& touch = *ball->GetTransform().Find("TouchArea")->GetSceneObject().GetComponent<SphereCollider>();
    touch.SetRadius(0.9f);
    // The touch area is no longer a trigger but stays disabled, so the copies must carry the two
    // flags separately.
    touch.SetIsTrigger(false);

    // Used for both ways of copying, straight from the live object and through a written file, so
    // both are held to the same values.
    auto check = [&](SceneObject& copy) {
        auto& b = *copy.GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(b.Mass(), 300.0f);
        EXPECT_TRUE(b.IsKinematic());
        EXPECT_EQ(b.Constraints(), RigidbodyConstraints::FreezeAll);
        EXPECT_EQ(copy.GetComponent<SphereCollider>()->Center(), Vec3(0, 0.1f, 0));
        auto& t = *copy.GetTransform().Find("TouchArea")->GetSceneObject().GetComponent<SphereCollider>();
        EXPECT_FLOAT_EQ(t.Radius(), 0.9f);
        EXPECT_FALSE(t.IsTrigger());
        EXPECT_FALSE(t.Enabled());
    };
    SceneObject* clone = Instantiate(*ball);
    ASSERT_NE(clone, nullptr);
    check(*clone);

    // The text is kept for two uses: it becomes the file the second copy is loaded from, and it is
    // what that copy is compared with at the end.
    std::string written = SceneWriter::WriteTemplate(*ball);
    Write("templates/Saved.template.json", written);
    SceneObject* saved = Instantiate(*Template::Load("Saved"));
    ASSERT_NE(saved, nullptr);
    check(*saved);
    // Writing the loaded copy must give exactly the same text. This catches a field that is lost
    // or changed on the way through the file even if `check` does not look at it.
    EXPECT_EQ(SceneWriter::WriteTemplate(*saved), written);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(AuthoringTest, BadPhysicsFieldsAreRefusedWithFileAndPath) {
    // Paths lead from the root of the scene file by key and index. Each faulty component is the
    // second one of the only object, hence /objects/0/components/1. A fault inside a list adds the
    // element's index, as in _constraints/0, while a list of the wrong length, such as a `_size`
    // of two numbers, is reported at the field itself.
    struct Case {
        const char* component;
        const char* path;     // where in the file
        const char* message;  // and what
    } cases[] = {
        {R"({"type": "Rigidbody", "_mass": "heavy"})", "/objects/0/components/1/_mass", "expected number"},
        {R"({"type": "Rigidbody", "_isKinematic": true})", "/objects/0/components/1/_isKinematic",
         "unknown field"},
        {R"({"type": "Rigidbody", "_constraints": "FreezeAll"})", "/objects/0/components/1/_constraints",
         "expected array"},
        {R"({"type": "Rigidbody", "_constraints": ["FreezeSideways"]})",
         "/objects/0/components/1/_constraints/0", "FreezeSideways"},
        {R"({"type": "SphereCollider", "_radius": [1]})", "/objects/0/components/1/_radius",
         "expected number"},
        {R"({"type": "BoxCollider", "_size": [1, 1]})", "/objects/0/components/1/_size", "[x, y, z]"},
        {R"({"type": "CapsuleCollider", "_direction": 1.5})", "/objects/0/components/1/_direction",
         "expected integer"},
        {R"({"type": "CapsuleCollider", "_direction": 5})", "/objects/0/components/1/_direction",
         "axis 0 (x), 1 (y) or 2 (z)"},
        {R"({"type": "CapsuleCollider", "_isTrigger": 1})", "/objects/0/components/1/_isTrigger",
         "expected boolean"},
        {R"({"type": "MeshCollider"})", "/objects/0/components/1/type", "MeshCollider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Engine engine;
        testsupport::LogCapture log;
        // A valid body first: a refused file leaves nothing of itself in the world.
        EXPECT_FALSE(Build(engine, std::string(R"({"objects": [{"name": "X", "components": [
            {"type": "SphereCollider"}, )") +
                                       c.component + "]}]}"));
        // The colon after the path makes this a match on the whole path: an error at
        // _constraints/0 would not pass for one at _constraints.
        EXPECT_TRUE(log.Contains(File("scenes/Yard.scene.json") + ": " + c.path + ": "));
        EXPECT_TRUE(log.Contains(c.message));
        // The whole object is missing, not just the component that was refused.
        EXPECT_EQ(SceneObject::Find("X"), nullptr);
        // FindSystem may return null here, because a scene refused while loading need not have
        // brought a physics world into being. If there is one, the valid sphere must not be left
        // in it.
        PhysicsWorld* world = engine.FindSystem<PhysicsWorld>();
        EXPECT_TRUE(world == nullptr || world->ColliderCount() == 0);
    }
}

TEST_F(AuthoringTest, TheAuthoredMatrixStopsPairsAndSetsGravity) {
    // Has to be written before Build, since the world reads its settings when it is made.
    // `_collideOnly` cuts a layer off from every layer not in its list, while `_ignore` takes away
    // just the listed pairs.
    Write("resources/PhysicsSettings.json", R"({
        // comments are allowed here as in every content file
        "type": "PhysicsSettings",
        "_gravity": [0, -12, 0],
        "_collideOnly": [{"Layer": "PhaseTrigger", "With": ["Player"]}],
        "_ignore": [{"Layer": "Corpse", "With": ["Ball"]}]
    })");
    // Declared before the engine so that it is destroyed after it: the Probe in the scene writes
    // its events here.
    std::vector<Hit> hits;
    Engine engine;
    testsupport::LogCapture log;
    // A corpse-layer slab at x = -3 and a ground slab at x = 3, both under a phase trigger.
    ASSERT_TRUE(Build(engine, R"({"objects": [
        {"name": "Corpse", "layer": "Corpse", "transform": {"position": [-3, -0.5, 0]},
         "components": [{"type": "BoxCollider", "_size": [2, 1, 2]}]},
        {"name": "Ground", "layer": "Ground", "transform": {"position": [3, -0.5, 0]},
         "components": [{"type": "BoxCollider", "_size": [2, 1, 2]}]},
        {"name": "Gate", "layer": "PhaseTrigger", "transform": {"position": [0, 2, 0]},
         "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [10, 1, 10]}]},
        {"name": "Walker", "layer": "Player", "transform": {"position": [0, 6, 0]},
         "components": [{"type": "Rigidbody", "_kinematic": true}, {"type": "SphereCollider"}]}
    ]})"));
    EXPECT_EQ(log.ErrorCount(), 0);
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    EXPECT_EQ(world.Gravity(), Vec3(0, -12, 0));

    // A rule given from one side holds for both: Corpse ignores Ball, and Ball with Corpse is off
    // too. PhaseTrigger lists Player alone, so it is cut off from Default (0), from the nameless
    // layer 31 and even from itself. Pairs that no rule mentions, such as 0 with 31, keep
    // colliding.
    struct Pair {
        int a, b;
        bool collide;
    } pairs[] = {
        {CORPSE, BALL, false},
        {BALL, CORPSE, false},
        {CORPSE, GROUND, true},
        {BALL, GROUND, true},
        {PHASE_TRIGGER, PLAYER, true},
        {PHASE_TRIGGER, BALL, false},
        {PHASE_TRIGGER, 0, false},
        {PHASE_TRIGGER, 31, false},
        {PHASE_TRIGGER, PHASE_TRIGGER, false},
        {PLAYER, BALL, true},
        {0, 31, true},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(world.GetLayerCollision(p.a, p.b), p.collide) << p.a << " with " << p.b;

    SceneObject::Find("Gate")->AddComponent<Probe>(hits);
    // Both balls start at y = 4, above the gate, which fills y from 1.5 to 2.5 and x from -5 to 5.
    // Each has to fall through it to reach its slab.
    SceneObject* overCorpse = DropBall({-3, 4, 0});
    SceneObject* overGround = DropBall({3, 4, 0});
    // Both come from the same template and share its name, so they are renamed to be told apart.
    overCorpse->SetName("Ball over corpse");
    overGround->SetName("Ball over ground");
    // 100 steps are 2 s. With gravity at 12, a ball that nothing stops falls about 24 m in that
    // time, far below the -2 checked next, while the other one lands after about 0.8 s and
    // settles.
    Steps(engine, 100);
    EXPECT_LT(overCorpse->GetTransform().Position().y, -2.0f) << "fell through the corpse";
    EXPECT_NEAR(overGround->GetTransform().Position().y, 0.25f, 0.02f) << "rests on the ground";
    EXPECT_TRUE(hits.empty()) << "balls pass the phase trigger unnoticed";

    // The player's body walking down through the gate is what the gate reports.
    Transform& walker = SceneObject::Find("Walker")->GetTransform();
    // The walker goes from y = 5.9 down to 1.0, with its centre ending below the gate's bottom at
    // 1.5. A step follows every move of 0.1 so that the physics sees it enter gradually instead of
    // jumping past.
    for (int i = 1; i <= 50; ++i) {
        walker.SetPosition({0, 6.0f - 0.1f * i, 0});
        Steps(engine, 1);
    }
    EXPECT_EQ(Count(hits, "trigger", "Gate", "Walker"), 1);
    // Together with the count above, this shows that the gate recorded nothing else, neither a
    // second report of the walker nor one of a ball.
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(AuthoringTest, FaultySettingsAreReportedAndLeaveEveryLayerColliding) {
    // Several of the faulty files also hold something valid: a gravity of -1, or a rule whose
    // first layer, Ground, exists before the unknown Ghost. If such a file were applied in part,
    // the gravity or the matrix checked at the end would differ from the defaults.
    struct Case {
        const char* name;
        const char* text;  // nullptr: no settings file at all
        const char* path;  // where the fault is reported; nullptr: no fault
        const char* message;
    } cases[] = {
        {"no settings file", nullptr, nullptr, nullptr},
        {"unknown layer",
         R"({"type": "PhysicsSettings", "_gravity": [0, -1, 0],
             "_ignore": [{"Layer": "Ball", "With": ["Ground", "Ghost"]}]})",
         "/_ignore", "no layer named 'Ghost'"},
        {"unknown rule layer",
         R"({"type": "PhysicsSettings", "_collideOnly": [{"Layer": "Balls", "With": []}]})", "/_collideOnly",
         "no layer named 'Balls'"},
        {"unknown key in a rule",
         R"({"type": "PhysicsSettings", "_ignore": [{"Layer": "Ball", "Width": []}]})", "/_ignore/0/Width",
         "unknown field"},
        {"rule not a list", R"({"type": "PhysicsSettings", "_ignore": {"Layer": "Ball"}})", "/_ignore",
         "expected array"},
        {"layer number instead of a name",
         R"({"type": "PhysicsSettings", "_ignore": [{"Layer": "Ball", "With": [10]}]})", "/_ignore/0/With/0",
         "expected string"},
        {"unknown field", R"({"type": "PhysicsSettings", "_gravity": [0, -1, 0], "_gravty": [0, -1, 0]})",
         "/_gravty", "unknown field"},
        {"another resource type", R"({"type": "SceneList", "_scenes": []})", "/type", "PhysicsSettings"},
        {"not JSON", R"({"type": "PhysicsSettings", "_ignore": [)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears away the file of the case before. The error code overload does not throw, and the
        // result is ignored because the first case has nothing to delete.
        std::filesystem::remove(_dir / "resources/PhysicsSettings.json", ec);
        // Comes before the engine is made, since the settings are read once, when the physics
        // world is created.
        if (c.text) Write("resources/PhysicsSettings.json", c.text);
        Engine engine;
        testsupport::LogCapture log;
        // Nothing of a faulty file is applied, not even the fields before the fault.
        ASSERT_TRUE(Build(engine, R"({"objects": [
            {"name": "Ground", "layer": "Ground", "components": [{"type": "BoxCollider"}]}]})"));
        PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
        if (c.path) {
            // Exactly one: a fault must not set off further errors, even with a scene loaded on
            // top of it.
            EXPECT_EQ(log.ErrorCount(), 1);
            EXPECT_TRUE(log.Contains(File("resources/PhysicsSettings.json") + ": " + c.path));
            EXPECT_TRUE(log.Contains(c.message));
        } else {
            // Checks all captured lines and not just errors, so a warning would fail it too.
            EXPECT_TRUE(log.lines.empty()) << "a missing settings file is not worth a message";
        }
        // Goes through every pair in both orders, 32 x 32, by number, so that nameless layers are
        // covered as well. The assert ends the test at the first bad pair instead of printing
        // hundreds.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                ASSERT_TRUE(world.GetLayerCollision(a, b)) << a << " with " << b;
        EXPECT_EQ(world.Gravity(), Vec3(0, -9.81f, 0));
    }
}

// The game's own settings keep the contacts the game is built on.
TEST_F(AuthoringTest, TheGameMatrixKeepsThePairsTheGameNeeds) {
    Engine engine;
    testsupport::LogCapture log;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    // Reads the project's real assets instead of the fixture's folder. The root must be set before
    // the next line, because asking for the world creates it and it takes its settings from this
    // root.
    db.SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    EXPECT_EQ(log.ErrorCount(), 0);
    const TagsAndLayers& layers = db.GetTagsAndLayers();
    // Pairs are given by name and turned into numbers through the game's own layer list, so
    // renumbering a layer there does not break this test, but renaming or removing one does.
    struct Pair {
        const char* a;
        const char* b;
        bool collide;
    } pairs[] = {
        // A ball hits the ground, enemies, hands, barricades, objects, other balls and the shield,
        // is noticed by the player's damage area and pulled by the magnet.
        {"Ball", "Ground", true},
        {"Ball", "Enemy", true},
        {"Ball", "PlayerHand", true},
        {"Ball", "Barricade", true},
        {"Ball", "InteractiveObject", true},
        {"Ball", "Ball", true},
        {"Ball", "Shield", true},
        {"Ball", "DeadArea", true},
        {"Ball", "MagneticArea", true},
        {"Ball", "Default", true},
        // Dead enemies: no more balls or player, still the ground and the props.
        {"Corpse", "Ball", false},
        {"Corpse", "Player", false},
        {"Corpse", "PlayerHand", false},
        {"Corpse", "Ground", true},
        {"Corpse", "Barricade", true},
        // Triggers overlap what they wait for, and nothing else.
        {"PhaseTrigger", "Player", true},
        {"PhaseTrigger", "Ball", false},
        {"PhaseTrigger", "Enemy", false},
        {"DeadArea", "Enemy", true},
        {"DeadArea", "Ground", false},
        {"GimmickDamageArea", "Enemy", true},
        {"GimmickDamageArea", "InteractiveObject", true},
        {"GimmickDamageArea", "Barricade", true},
        {"GimmickDamageArea", "Ball", false},
        // Aim targets are for rays only.
        {"LockOnTarget", "Ball", false},
        {"BallTouchArea", "Ball", false},
        {"BallTouchArea", "PlayerHand", false},
        // The rest of the level keeps its ordinary contacts.
        {"Enemy", "Ground", true},
        {"Barricade", "Ground", true},
        {"InteractiveObject", "Enemy", true},
    };
    for (const Pair& p : pairs) {
        int a = layers.LayerFromName(p.a), b = layers.LayerFromName(p.b);
        // An unknown name has to stop the test here, before its negative number is used to look up
        // the matrix.
        ASSERT_GE(a, 0) << p.a;
        ASSERT_GE(b, 0) << p.b;
        EXPECT_EQ(world.GetLayerCollision(a, b), p.collide) << p.a << " with " << p.b;
    }
    EXPECT_EQ(world.Gravity(), Vec3(0, -9.81f, 0));
}
