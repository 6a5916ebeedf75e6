/*
 * Pins how scene objects, components, references and transforms behave together. Recorder
 * components append their hook names to a journal while the engine is stepped by hand, and the
 * tests compare the whole sequence, so a missing, extra or misplaced hook fails. Further tests
 * follow references past destruction, search through hierarchies and scenes, and move objects
 * between parents. Frame lengths are chosen to include or avoid a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/Expectations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Recorder.h"

using namespace engine;
using testsupport::Recorder;
using Journal = std::vector<std::string>;

namespace {

using testsupport::Near;
// Unrelated to Component, so lookups and references have to find this part across the bases of the
// concrete class.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Health() const = 0;
};
struct ITargetable {
    virtual ~ITargetable() = default;
    virtual bool Targetable() const { return true; }
};
struct Enemy : Behaviour, IDamageable {
    int Health() const override { return 3; }
};
// Several bases, so each base part sits at its own address inside the object.
struct Boss : Behaviour, IDamageable, ITargetable {
    int Health() const override { return 30; }
};
// Has no hooks of its own; it serves as a class that is given a late execution order.
struct Late : Behaviour {};

}  // namespace

TEST(Lifecycle, HookOrderForObjectsMadeBeforeAndDuringFrames) {
    struct Case {
        const char* name;
        bool inFrame;  // made inside another component's Update of frame 1
        Journal expected;
    } cases[] = {
        {"before the first frame",
         false,
         {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.Update",
          "a.LateUpdate"}},
        // Made in frame 1: Awake and OnEnable at once, Start and updates only from frame 2 on.
        {"during a frame", true, {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Engine engine;
        // AddComponent on an active object runs Awake and OnEnable before it returns, so both
        // stand in the journal ahead of any step.
        auto make = [&] { SceneObject::Create("a").AddComponent<Recorder>(journal, "a"); };
        if (c.inFrame) {
            auto& spawner = SceneObject::Create("spawner").AddComponent<Recorder>(journal, "spawner");
            spawner.onHook = [&](const std::string& hook) {
                // The frame check makes the object once; without it the spawner's Update in frame
                // 2 would make a second one with the same label.
                if (hook == "Update" && Time::FrameCount() == 1) make();
            };
        } else {
            make();
        }
        engine.Step(1.0f / 50.0f);   // exactly one fixed step
        engine.Step(1.0f / 100.0f);  // none
        // The spawner writes to the same journal, so just the entries that begin with the tested
        // object's label are compared. FixedUpdate is absent from the second case because the
        // object starts in frame 2, which has no fixed step.
        Journal mine;
        for (auto& l : journal)
            if (l.rfind("a.", 0) == 0) mine.push_back(l);
        EXPECT_EQ(mine, c.expected);
    }
}

TEST(Lifecycle, ExecutionOrderAndStartBeforeFirstUpdate) {
    Journal journal;
    Engine engine;
    // The order is kept per class and outlives this engine, so the test sets it back to 0 at its
    // end.
    SceneObject::SetExecutionOrder(typeid(Late), 100);
    auto& o = SceneObject::Create("o");
    o.AddComponent<Late>();
    auto& r = o.AddComponent<Recorder>(journal, "r");
    // A component whose Start makes another one: the new one starts in the same frame.
    r.onHook = [&](const std::string& hook) {
        if (hook == "Start") SceneObject::Create("child").AddComponent<Recorder>(journal, "child");
    };
    // A millisecond is far below the fixed step, which keeps FixedUpdate out of the expected
    // sequence.
    engine.Step(0.001f);
    // Every pending Start, including that of the child made meanwhile, comes before the first
    // Update.
    Journal expected{"r.Awake",     "r.OnEnable", "r.Start",      "child.Awake",  "child.OnEnable",
                     "child.Start", "r.Update",   "child.Update", "r.LateUpdate", "child.LateUpdate"};
    EXPECT_EQ(journal, expected);
    SceneObject::SetExecutionOrder(typeid(Late), 0);
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisabledBehavioursSkipHooks) {
    Journal journal;
    Engine engine;
    auto& parent = SceneObject::Create("parent");
    // Switched off before the child is attached, so the child's component is added under an
    // inactive parent and must not wake.
    parent.SetActive(false);
    auto& child = SceneObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& r = child.AddComponent<Recorder>(journal, "c");
    engine.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // No step lies between: activating the parent wakes the child's component inside the SetActive
    // call.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    // Disabled after waking but before its first frame, so Start is put off until it is enabled
    // again.
    r.SetEnabled(false);
    engine.Step(0.005f);
    EXPECT_EQ(journal.back(), "c.OnDisable");  // no Start while disabled
    r.SetEnabled(true);
    engine.Step(0.005f);
    // Enabling again repeats OnEnable but not Awake, and the delayed Start still comes before the
    // first Update.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.Start", "c.Update",
                                "c.LateUpdate"}));
}

TEST(Lifecycle, DestroyAtEndOfFrameAndImmediately) {
    Journal journal;
    Engine engine;
    auto& a = SceneObject::Create("a");
    a.AddComponent<Recorder>(journal, "a");
    auto& child = SceneObject::Create("a-child");
    child.GetTransform().SetParent(&a.GetTransform());
    child.AddComponent<Recorder>(journal, "k");
    Ref<SceneObject> ra(a), rk(child);
    Ref<Recorder> rr(a.GetComponent<Recorder>());
    engine.Step(0.005f);
    // Drops the hooks of the first frame, so the comparison below holds just the frame in which
    // the objects die.
    journal.clear();

    Destroy(a);
    EXPECT_TRUE(ra);  // still there for the rest of the frame
    engine.Step(0.005f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rk);
    EXPECT_FALSE(rr);
    // Going through a dead reference throws instead of reaching the destroyed component.
    EXPECT_THROW(rr->Enabled(), MissingReferenceError);
    // Both components get a full last frame. The teardown then goes hook by hook: OnDisable for
    // parent and child, and after that OnDestroy for both.
    Journal expected{"a.Update",    "k.Update",    "a.LateUpdate", "k.LateUpdate",
                     "a.OnDisable", "k.OnDisable", "a.OnDestroy",  "k.OnDestroy"};
    EXPECT_EQ(journal, expected);

    auto& b = SceneObject::Create("b");
    Ref<SceneObject> rb(b);
    DestroyImmediate(b);
    EXPECT_FALSE(rb);
    // No step was needed, and the scene's root list has dropped the object as well.
    EXPECT_EQ(engine.ActiveScene().RootObjects().size(), 0u);

    // Destroying yourself inside Update is safe and takes effect at the end of the frame.
    auto& self = SceneObject::Create("self");
    auto& rec = self.AddComponent<Recorder>(journal, "s");
    rec.onHook = [&](const std::string& hook) {
        if (hook == "Update") DestroyImmediate(self);
    };
    engine.Step();
    // A second frame shows that the update lists no longer hold the component destroyed in the
    // first.
    engine.Step();
    EXPECT_EQ(SceneObject::Find("self"), nullptr);
}

TEST(Lifecycle, ExceptionInOneUpdateDoesNotStopTheOthers) {
    Journal journal;
    testsupport::LogCapture log;
    Engine engine;
    // Made before the other recorder, so its exception comes first in the frame and would cut off
    // the later Update if it escaped.
    auto& bad = SceneObject::Create("Thrower").AddComponent<Recorder>(journal, "bad");
    bad.onHook = [](const std::string& hook) {
        if (hook == "Update") throw std::runtime_error("boom");
    };
    SceneObject::Create("good").AddComponent<Recorder>(journal, "good");
    engine.Step();
    engine.Step();
    int goodUpdates = 0;
    for (auto& l : journal)
        goodUpdates += l == "good.Update";
    EXPECT_EQ(goodUpdates, 2);
    // One error per frame: a component that throws stays enabled and is called again.
    ASSERT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("runtime_error: boom"));
    // The message names the hook, the component class and the object, so a failure can be traced
    // to its place in the scene.
    EXPECT_TRUE(log.Contains("Update of Recorder on 'Thrower'"));
}

TEST(Lifecycle, RefToInterfaceAndEmptyRefs) {
    Engine engine;
    Ref<IDamageable> empty;
    EXPECT_FALSE(empty);
    // A reference that was never set throws the same error as one whose object was destroyed.
    EXPECT_THROW(empty->Health(), MissingReferenceError);
    auto& o = SceneObject::Create("enemy");
    Ref<IDamageable> r(o.AddComponent<Enemy>());
    EXPECT_EQ(r->Health(), 3);
    DestroyImmediate(o);
    // Get reports a dead target as null, while the arrow operator throws.
    EXPECT_EQ(r.Get(), nullptr);
}

TEST(Lifecycle, RefsToOneComponentAreEqualWhateverBaseTheyNameIt) {
    Engine engine;
    auto& o = SceneObject::Create("boss");
    Boss& boss = o.AddComponent<Boss>();
    Enemy& other = o.AddComponent<Enemy>();
    Ref<Boss> asClass(boss);
    Ref<IDamageable> asDamageable(boss);
    Ref<ITargetable> asTargetable(boss);
    Ref<Component> asComponent(boss);
    Ref<IDamageable> otherDamageable(other);
    // Compared as raw addresses, because the base parts lie at different offsets in one object. If
    // they coincided, the equalities below would pass even for a plain pointer comparison.
    ASSERT_NE(static_cast<const void*>(asTargetable.Get()), static_cast<const void*>(asClass.Get()))
        << "the fixture needs base parts at different addresses";

    EXPECT_TRUE(asDamageable == asClass);
    EXPECT_TRUE(asClass == asTargetable);
    EXPECT_TRUE(asTargetable == asDamageable);
    EXPECT_TRUE(asComponent == asTargetable);
    EXPECT_FALSE(asTargetable != asClass);
    EXPECT_FALSE(otherDamageable == asDamageable) << "another component on the same object";
    EXPECT_FALSE(Ref<SceneObject>(o) == asComponent) << "the object is not its component";
    EXPECT_FALSE(asClass == Ref<IDamageable>()) << "set and empty differ";

    DestroyImmediate(o);
    // After destruction the references are equal because they are all empty, whatever type they
    // were declared with.
    EXPECT_TRUE(asTargetable == asClass) << "both read as empty now";
    EXPECT_TRUE(asTargetable == Ref<Boss>());
    EXPECT_TRUE(asTargetable == nullptr);
}

TEST(ComponentLookup, ClassesInterfacesAndInactiveObjects) {
    Engine engine;
    auto& root = SceneObject::Create("root");
    auto& mid = SceneObject::Create("mid");
    auto& leaf = SceneObject::Create("leaf");
    mid.GetTransform().SetParent(&root.GetTransform());
    leaf.GetTransform().SetParent(&mid.GetTransform());
    auto& enemy = leaf.AddComponent<Enemy>();
    EXPECT_EQ(root.GetComponentInChildren<IDamageable>(), &enemy);
    // The upward search begins with the object itself, not with its parent.
    EXPECT_EQ(leaf.GetComponentInParent<Enemy>(), &enemy);
    EXPECT_EQ(root.GetComponent<Enemy>(), nullptr);
    mid.SetActive(false);
    // The leaf's own flag is untouched; the inactive object above it is enough to hide it from the
    // default search.
    EXPECT_EQ(root.GetComponentInChildren<Enemy>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Enemy>(true), &enemy);
    // Just the root's own Transform counts now, since mid is inactive and takes leaf with it;
    // asking for inactive ones gives all three.
    EXPECT_EQ(root.GetComponentsInChildren<Transform>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Transform>(true).size(), 3u);
    EXPECT_EQ(leaf.GetComponent<Enemy>(), &enemy);  // lookups on the object itself ignore activity
}

TEST(Find, ByNameAndTagOverActiveObjectsOfAllScenes) {
    Engine engine;
    Scene& level = engine.CreateScene("Level");
    auto& player = SceneObject::Create("Player");
    player.SetTag("Player");
    auto& spawn = SceneObject::Create("Spawn", &level);
    spawn.SetTag("PlayerSpawnPoint");
    auto& hidden = SceneObject::Create("Hidden", &level);
    hidden.SetTag("Player");
    hidden.SetActive(false);
    auto& arm = SceneObject::Create("Arm");
    // Attached before the player is moved, so the later checks can show that a child follows its
    // parent into the surviving scene.
    arm.GetTransform().SetParent(&player.GetTransform());
    DontDestroyOnLoad(player);

    EXPECT_EQ(SceneObject::FindWithTag("PlayerSpawnPoint"), &spawn);
    // The hidden object carries the same tag but is inactive, so it is left out.
    EXPECT_EQ(SceneObject::FindObjectsWithTag("Player"), (std::vector<SceneObject*>{&player}));
    EXPECT_EQ(SceneObject::Find("Hidden"), nullptr);
    EXPECT_EQ(SceneObject::Find("Player/Arm"), &arm);
    EXPECT_EQ(&player.GetScene(), &engine.DontDestroyOnLoadScene());
    EXPECT_EQ(&arm.GetScene(), &engine.DontDestroyOnLoadScene());
    engine.CloseScene(level);
    // Closing a scene destroys its objects, while the player has already left for the surviving
    // scene.
    EXPECT_EQ(SceneObject::FindWithTag("PlayerSpawnPoint"), nullptr);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), &player);
}

TEST(Find, TheSurvivorsSceneIsWalkedAfterTheLoadedScenes) {
    Engine engine;
    auto makePlayer = [](Scene* scene) {
        auto& player = SceneObject::Create("Player", scene);
        player.SetTag("Player");
        SceneObject::Create("Arm").GetTransform().SetParent(&player.GetTransform());
        return &player;
    };
    SceneObject* survivor = makePlayer(nullptr);
    DontDestroyOnLoad(*survivor);
    // Scenes made after the survivors' scene already holds something still come before it.
    Scene& level = engine.CreateScene("Level");
    SceneObject* inLevel = makePlayer(&level);
    Scene& extra = engine.CreateScene("Extra");
    SceneObject* inExtra = makePlayer(&extra);

    // The survivors' scene stays last among all scenes even though two were created after it was
    // filled, and Scenes leaves it out.
    ASSERT_EQ(engine.AllScenes().back().get(), &engine.DontDestroyOnLoadScene());
    EXPECT_EQ(engine.Scenes(), (std::vector<Scene*>{&engine.ActiveScene(), &level, &extra}));
    // The survivor was made first, yet the level's player is found: the order of scenes decides,
    // not the order of creation.
    EXPECT_EQ(SceneObject::Find("Player"), inLevel);
    EXPECT_EQ(SceneObject::Find("Player/Arm"), &inLevel->GetTransform().GetChild(0)->GetSceneObject());
    EXPECT_EQ(SceneObject::FindWithTag("Player"), inLevel);
    EXPECT_EQ(SceneObject::FindObjectsWithTag("Player"),
              (std::vector<SceneObject*>{inLevel, inExtra, survivor}));

    engine.CloseScene(level);
    engine.CloseScene(extra);
    EXPECT_EQ(SceneObject::Find("Player"), survivor);
}

TEST(TransformHierarchy, SetParentKeepsWorldPoseOrLocalValues) {
    struct Case {
        bool keepWorld;
        Vec3 localPos;
        Vec3 worldPos;
        Vec3 forward;
    } cases[] = {
        // Parent at (10,0,0), turned 90 degrees right, scaled 2: a child at world (10,0,4)
        // is local (-2,0,0) there.
        {true, {-2, 0, 0}, {10, 0, 4}, Vec3::Forward()},
        {false, {10, 0, 4}, {18, 0, -20}, Vec3::Right()},
    };
    for (auto& c : cases) {
        Engine engine;
        auto& parent = SceneObject::Create("parent");
        parent.GetTransform().SetPosition({10, 0, 0});
        parent.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
        parent.GetTransform().SetLocalScale({2, 2, 2});
        auto& child = SceneObject::Create("child");
        child.GetTransform().SetPosition({10, 0, 4});
        child.GetTransform().SetParent(&parent.GetTransform(), c.keepWorld);
        EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), c.localPos));
        EXPECT_TRUE(Near(child.GetTransform().Position(), c.worldPos));
        // A point sent to world space and back must come out unchanged, which ties the two
        // conversions to the same position, rotation and scale.
        EXPECT_TRUE(
            Near(child.GetTransform().InverseTransformPoint(child.GetTransform().TransformPoint({1, 2, 3})),
                 {1, 2, 3}));
        // Keeping the world pose cancels the parent's scale of 2, and keeping local values
        // inherits it.
        EXPECT_NEAR(child.GetTransform().LossyScale().x, c.keepWorld ? 1.0f : 2.0f, 1e-5f);
        EXPECT_TRUE(Near(child.GetTransform().Forward(), c.forward));
    }
}

TEST(TransformHierarchy, ChildOrderSiblingsAndCycles) {
    Journal j;
    testsupport::LogCapture log;
    Engine engine;
    auto& p = SceneObject::Create("p");
    std::vector<SceneObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(&SceneObject::Create(n));
        kids.back()->GetTransform().SetParent(&p.GetTransform());
    }
    // The order becomes c, a, b, so b moves from index 1 to 2.
    kids[2]->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p.GetTransform().GetChild(0)->Name(), "c");
    EXPECT_EQ(p.GetTransform().GetChild(1)->Name(), "a");
    EXPECT_EQ(kids[1]->GetTransform().GetSiblingIndex(), 2);
    // Three children have indices 0 to 2; an index past the end gives null.
    EXPECT_EQ(p.GetTransform().GetChild(3), nullptr);
    // This would make p a child of its own child. The move is refused with one logged error, and p
    // stays without a parent.
    p.GetTransform().SetParent(&kids[0]->GetTransform());
    EXPECT_EQ(p.GetTransform().Parent(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
    // A child moved under an inactive parent is disabled with it.
    kids[0]->AddComponent<Recorder>(j, "a");
    auto& off = SceneObject::Create("off");
    off.SetActive(false);
    kids[0]->GetTransform().SetParent(&off.GetTransform());
    // The hook comes from the SetParent call itself, as the engine is never stepped in this test.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}
