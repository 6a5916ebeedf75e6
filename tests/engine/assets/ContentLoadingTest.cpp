/*
 * Loads authored scenes, templates and resources from the test data folder and checks the live
 * objects that come out, field by field. One helper holds the expected values of the Sampler
 * scene, and it runs against the loaded tree, an instantiated copy, and a tree written to text and
 * read back, so the three routes have to agree. The remaining tests cover template overrides,
 * references that must follow a copy, typed resource lookup, calls by method name, and builds that
 * fail. Hook order is read from a shared journal, which a test clears just before the step it
 * wants to observe.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/Expectations.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace assettest;
using testsupport::LogCapture;

namespace {

using testsupport::Near;

// The journal and the first survivor are reached through static calls and outlast a single test,
// so each test starts by resetting them. `db` is a reference into `engine` and must stay declared
// after it, because members are initialized in declaration order.
class Content : public ::testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        Survivor::First().Reset();
        db.SetRoot(DataDir());
    }
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
};

// Finds a descendant by a path relative to `o`, such as "Body/Head". A wrong path throws, which
// ends the test as a failure, so callers can use the returned reference without a null check.
SceneObject& Child(SceneObject& o, const char* path) {
    Transform* t = o.GetTransform().Find(path);
    if (!t) throw std::runtime_error(std::string("no child ") + path);
    return t->GetSceneObject();
}

/// Checks that `s` holds exactly what Sampler.scene.json authors, with its references pointing
/// into the tree under `root`.
void ExpectAuthoredSampler(const Sampler& s, SceneObject& root) {
    EXPECT_FALSE(s.Enabled());
    EXPECT_TRUE(s._flag);
    EXPECT_EQ(s._count, -42);
    EXPECT_FLOAT_EQ(s._speed, 2.5f);
    EXPECT_EQ(s._label, "héllo \"quoted\"");
    EXPECT_FLOAT_EQ(s._offset.x, 0.5f);
    EXPECT_FLOAT_EQ(s._offset.y, -1.0f);
    EXPECT_TRUE(Near(s._direction, {0, 0, 1}));
    EXPECT_TRUE(Near(s._turn.EulerAngles(), {10, 20, 30}));
    EXPECT_FLOAT_EQ(s._tint.g, 0.5f);
    EXPECT_FLOAT_EQ(s._tint.a, 0.75f);
    EXPECT_FLOAT_EQ(s._hexTint.r, 1.0f);
    // A hex colour byte is divided by 255: 128 / 255 is about 0.50196. The tolerance of 1e-6 is
    // tight enough to tell that from the plain 0.5 of `_tint.g`.
    EXPECT_NEAR(s._hexTint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s._hexTint.a, 1.0f);
    EXPECT_EQ(s._kind, Kind::Jumping);
    EXPECT_EQ(s._numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s._kinds, (std::vector<Kind>{Kind::Patrolling, Kind::Immovable}));
    // The size is asserted before indexing. A failed ASSERT leaves only this helper, so the
    // calling test still goes on to its own checks.
    ASSERT_EQ(s._points.size(), 2u);
    EXPECT_TRUE(Near(s._points[1], {0, 1, 0}));
    EXPECT_EQ(s._home.Label, "home");
    EXPECT_TRUE(Near(s._home.Position, {4, 5, 6}));
    EXPECT_FLOAT_EQ(s._home.Wait, 0.5f);
    ASSERT_EQ(s._route.size(), 2u);
    EXPECT_EQ(s._route[0].Label, "a");
    EXPECT_FLOAT_EQ(s._route[0].Wait, 0.0f);  // left alone: the record's default
    EXPECT_FLOAT_EQ(s._route[1].Wait, 2.0f);
    EXPECT_EQ(s._target.Get(), &Child(root, "A"));
    EXPECT_EQ(s._anchor.Get(), &Child(root, "Anchor").GetTransform());
    EXPECT_EQ(s._partner.Get(), Child(root, "Partner").GetComponent<Sampler>());
    // The cast makes both sides IMarker pointers. With several base classes the interface part can
    // have another address than the Sampler it belongs to, so the compiler has to do the
    // conversion.
    EXPECT_EQ(s._marker.Get(), static_cast<IMarker*>(Child(root, "Partner").GetComponent<Sampler>()));
    ASSERT_EQ(s._group.size(), 3u);
    EXPECT_EQ(s._group[0].Get(), &Child(root, "A"));
    EXPECT_EQ(s._group[1].Get(), &Child(root, "B"));
    // An empty entry keeps its slot: the list still has three elements, and the two references
    // before it stay at 0 and 1.
    EXPECT_FALSE(s._group[2]);
    ASSERT_TRUE(s._spawn);
    EXPECT_EQ(s._spawn->Name(), "Enemy");
    ASSERT_TRUE(s._tuning);
    EXPECT_FLOAT_EQ(s._tuning->_throwPower, 12.5f);
    EXPECT_EQ(s._health, 40);  // stored through the setter
    // Calls go to the first component that has the method (or the named one), on the same tree.
    Health* button = Child(root, "Button").GetComponent<Health>();
    // Compared by address against the button under `root`. When `root` is a copy, a call still
    // bound to the original's button fails here.
    EXPECT_EQ(s._onClick.Target().Get(), button);
    EXPECT_EQ(s._onClick.Method(), "Heal");
    ASSERT_EQ(s._onToggle.size(), 2u);
    EXPECT_EQ(s._onToggle[0].Target().Get(), button);
    // An entry without a target is kept in the list as an unset call, which is why the size above
    // is 2.
    EXPECT_FALSE(s._onToggle[1].IsSet());
}

}  // namespace

// Runs the same expectations on the loaded scene and on a copy of its root, then invokes the
// copy's calls to see whose button reacts.
TEST_F(Content, EveryFieldTypeLoadsAndSurvivesACopy) {
    LogCapture log;
    Scene* scene = SceneManager::LoadScene("Sampler");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(scene->IsLoaded());
    // The index is the scene's zero-based place in the scene list, not its place among the loaded
    // scenes; Sampler is the only scene loaded here.
    EXPECT_EQ(scene->BuildIndex(), 2);
    ASSERT_EQ(scene->RootObjects().size(), 1u);
    SceneObject& root = *scene->RootObjects()[0];
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_TRUE(Near(root.GetTransform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(root.GetTransform().LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(root.GetTransform().LocalScale(), {2, 2, 2}));
    // Finding a child by path also reaches inactive ones; otherwise Child would throw before this
    // check.
    EXPECT_FALSE(Child(root, "A").ActiveSelf());
    const Sampler* s = root.GetComponent<Sampler>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ExecutionOrder(), -5);
    ExpectAuthoredSampler(*s, root);

    // A copy goes through every getter and setter; its references move into the copy.
    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // Without this the checks below could pass by comparing the original with itself.
    ASSERT_NE(copy, &root);
    ExpectAuthoredSampler(*copy->GetComponent<Sampler>(), *copy);
    EXPECT_TRUE(Near(copy->GetTransform().Position(), root.GetTransform().Position()));
    EXPECT_EQ(copy->Tag(), "Player");
    Health* copyButton = Child(*copy, "Button").GetComponent<Health>();
    // Heal takes the `_hp` of the copy's button from 1 to 2. The original's button must still read
    // 1 further down, which shows that the call was bound to the copy.
    EXPECT_TRUE(copy->GetComponent<Sampler>()->_onClick.Invoke());
    EXPECT_EQ(copyButton->_hp, 2);
    // This call carries an argument: the bool is handed on to the target's method and ends up in
    // `_shielded`.
    EXPECT_TRUE(copy->GetComponent<Sampler>()->_onToggle[0].Invoke(Value::FromBool(true)));
    EXPECT_TRUE(copyButton->_shielded);
    EXPECT_EQ(Child(root, "Button").GetComponent<Health>()->_hp, 1) << "the original's button is untouched";
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Takes the scene through text: load, write, load the text in a second engine, check every field,
// then write again and compare. The first scene is not used once its text exists.
TEST_F(Content, EveryFieldTypeSurvivesWritingAndReloading) {
    Scene* scene = SceneManager::LoadScene("Sampler");
    ASSERT_NE(scene, nullptr);
    std::string written = SceneWriter::WriteScene(*scene);

    // The scratch folder serves more than what is written to it: the Enemy template loaded below
    // is not written by this test.
    ScratchAssets scratch;
    scratch.Write("scenes/Sampler.scene.json", written);
    Engine second;
    second.GetSystem<AssetDatabase>().SetRoot(scratch.Dir());
    LogCapture log;
    Scene* reloaded = SceneManager::LoadScene("Sampler");
    ASSERT_NE(reloaded, nullptr) << written;
    EXPECT_EQ(log.ErrorCount(), 0);
    SceneObject& root = *reloaded->RootObjects()[0];
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_TRUE(Near(root.GetTransform().LocalEulerAngles(), {0, 90, 0}));
    EXPECT_FALSE(Child(root, "A").ActiveSelf());
    ExpectAuthoredSampler(*root.GetComponent<Sampler>(), root);
    // Comparing the two texts also catches a change in something the field checks above do not
    // look at.
    EXPECT_EQ(SceneWriter::WriteScene(*reloaded), written) << "writing is stable";

    // A template written from a live instance builds copies that refer to their own parts.
    SceneObject* enemy = Instantiate(*Template::Load("Enemy"));
    ASSERT_NE(enemy, nullptr);
    // The template gives 3, so an 8 in the copy can only have come from the live instance that was
    // written out.
    enemy->GetComponent<Health>()->_hp = 8;
    scratch.Write("templates/Saved.template.json", SceneWriter::WriteTemplate(*enemy));
    SceneObject* copy = Instantiate(*Template::Load("Saved"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Health>()->_hp, 8);
    EXPECT_EQ(copy->GetComponent<Health>()->_head.Get(), &Child(*copy, "Body/Head"));
}

// Two instances of one template stand side by side. B overrides `_hp` from 3 to 5 on its root and
// from 1 to 9 on Body/Head; A overrides neither and shows that the changes stay in B.
TEST_F(Content, TemplateInstancesTakeOverridesOfNestedChildren) {
    LogCapture log;
    Scene* scene = SceneManager::LoadScene("Level");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
    SceneObject& level = *scene->RootObjects()[0];
    SceneObject& a = Child(level, "Enemy A");
    SceneObject& b = Child(level, "Enemy B");

    // The plain instance keeps the template's values; the other takes its overrides.
    EXPECT_EQ(a.GetComponent<Health>()->_hp, 3);
    EXPECT_EQ(Child(a, "Body/Head").GetComponent<Health>()->_hp, 1);
    EXPECT_EQ(b.GetComponent<Health>()->_hp, 5);
    EXPECT_EQ(Child(b, "Body/Head").GetComponent<Health>()->_hp, 9);
    EXPECT_EQ(Child(b, "Body/Head").Tag(), "Enemy");
    EXPECT_EQ(Child(a, "Body/Head").Tag(), "Untagged");
    // Template values not overridden stay: tag, layer; the instance's own position and children.
    EXPECT_EQ(b.Tag(), "Enemy");
    EXPECT_EQ(b.Layer(), 12);
    EXPECT_TRUE(Near(b.GetTransform().LocalPosition(), {3, 0, 5}));
    EXPECT_NE(b.GetTransform().Find("Extra"), nullptr);
    // Extra is a child added to B in the scene, so it must not appear in another instance of the
    // template.
    EXPECT_EQ(a.GetTransform().Find("Extra"), nullptr);

    // References written in the template point into each instance's own copy; the scene's
    // reference through an instance lands on that instance's child.
    EXPECT_EQ(a.GetComponent<Health>()->_head.Get(), &Child(a, "Body/Head"));
    EXPECT_EQ(b.GetComponent<Health>()->_head.Get(), &Child(b, "Body/Head"));
    EXPECT_EQ(Child(level, "Spawn").GetComponent<Health>()->_head.Get(), &Child(b, "Body/Head"));
}

TEST_F(Content, InstantiateBuildsCopiesWithTheirOwnReferencesAndHooks) {
    auto enemy = Template::Load("Enemy");
    ASSERT_TRUE(enemy);
    // Equality here means the same loaded template, not one with equal content.
    EXPECT_EQ(Template::Load("Enemy"), enemy) << "templates are parsed once and shared";
    SceneObject& holder = SceneObject::Create("Holder");

    // Clearing after Holder exists leaves only the hooks that the next call itself causes.
    Journal().clear();
    SceneObject* one = Instantiate(*enemy, Vec3{1, 0, 0}, Quat::Euler(0, 90, 0), &holder.GetTransform());
    ASSERT_NE(one, nullptr);
    // Awake and OnEnable during the call, parent first; Start only with the next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Enemy.Health.Awake", "Enemy.Health.OnEnable",
                                                   "Head.Health.Awake", "Head.Health.OnEnable"}));
    EXPECT_EQ(one->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_TRUE(Near(one->GetTransform().Position(), {1, 0, 0}));
    EXPECT_TRUE(Near(one->GetTransform().EulerAngles(), {0, 90, 0}));

    SceneObject* two = Instantiate(*enemy);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->GetComponent<Health>()->_head.Get(), &Child(*one, "Body/Head"));
    EXPECT_EQ(two->GetComponent<Health>()->_head.Get(), &Child(*two, "Body/Head"));

    // A copy of a live object: references into its tree follow the copy, references outside
    // keep their target; values changed at run time are copied too.
    one->GetComponent<Health>()->_hp = 77;
    // Points a reference inside the tree at an object outside it. The copy must keep this one as
    // it is while it redirects the root's `_head`.
    Child(*one, "Body/Head").GetComponent<Health>()->_head = Ref<SceneObject>(&holder);
    // Given a component, Instantiate copies the whole object it sits on, children included, and
    // returns the matching component of the copy.
    Health* copyHealth = Instantiate(*one->GetComponent<Health>());
    ASSERT_NE(copyHealth, nullptr);
    SceneObject& copy = copyHealth->GetSceneObject();
    EXPECT_NE(&copy, one);
    EXPECT_EQ(copyHealth->_hp, 77);
    EXPECT_EQ(copyHealth->_head.Get(), &Child(copy, "Body/Head"));
    EXPECT_EQ(Child(copy, "Body/Head").GetComponent<Health>()->_head.Get(), &holder);

    Journal().clear();
    engine.Step();
    // The three are `one`, `two` and the copy of `one`, which keeps the name Enemy. The healths on
    // the heads are journaled under "Head" and do not match.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Enemy.Health.Start"), 3);
}

TEST_F(Content, ResourcesAreLoadedOnceByNameAndTyped) {
    LogCapture log;
    auto tuning = Resources::Load<Tuning>("Tuning");
    ASSERT_TRUE(tuning);
    EXPECT_FLOAT_EQ(tuning->_throwPower, 12.5f);
    EXPECT_EQ(tuning->_priorities, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(tuning->ResourceName(), "Tuning");
    EXPECT_EQ(Resources::Load<Tuning>("Tuning"), tuning) << "parsed once, then cached";

    // The name is already cached as a Tuning, so the type has to be checked on a cached entry too.
    // A mistyped or missing resource gives null without logging an error.
    EXPECT_FALSE(Resources::Load<OtherTuning>("Tuning")) << "mistyped";
    EXPECT_FALSE(Resources::Load<Tuning>("NoSuchThing")) << "missing";
    // This path would lead back to a file that exists, so null means the name was refused, not
    // that nothing was found.
    EXPECT_FALSE(Resources::Load<Tuning>("../resources/Tuning")) << "never a path outside the folder";
    EXPECT_FALSE(Resources::Load<Tuning>("/etc/passwd"));
    EXPECT_EQ(log.ErrorCount(), 2);  // the two names that are not names
}

TEST_F(Content, MethodsAreCalledByName) {
    SceneObject& o = SceneObject::Create("Button target");
    Health& h = o.AddComponent<Health>();
    auto& registry = TypeRegistry::Global();
    EXPECT_TRUE(registry.Invoke(h, "Heal"));
    EXPECT_EQ(h._hp, 2);
    EXPECT_TRUE(registry.Invoke(h, "SetShielded", Value::FromBool(true)));
    EXPECT_TRUE(h._shielded);
    // Capture starts after the successful calls, so the count of 2 covers just the unknown method
    // and the argument of the wrong type.
    LogCapture log;
    EXPECT_FALSE(registry.Invoke(h, "Explode"));
    EXPECT_FALSE(registry.Invoke(h, "SetShielded", Value::FromString("yes")));
    EXPECT_EQ(log.ErrorCount(), 2);
    // A string is not converted to bool; the call is refused before the setter runs and the
    // earlier value stays.
    EXPECT_TRUE(h._shielded);
}

// Two builds that must fail without leaving objects behind: a copy that meets a component type the
// registry does not know, and a faulty template instantiated while a batch is open.
TEST_F(Content, CopiesOfUnregisteredComponentsAndNestedBatchesFailCleanly) {
    struct Unlisted : Behaviour {};
    SceneObject& original = SceneObject::Create("Odd");
    original.AddComponent<Health>();
    SceneObject::Create("Inner").GetTransform().SetParent(&original.GetTransform());
    // The unregistered component sits on the child, below a root whose Health can be copied, so
    // the whole copy has to be given up for the sake of one part.
    original.GetTransform().GetChild(0)->GetSceneObject().AddComponent<Unlisted>();
    std::size_t objects = engine.ObjectCount();
    {
        LogCapture log;
        EXPECT_EQ(Instantiate(original), nullptr);
        EXPECT_TRUE(log.Contains("is not registered, so it cannot be copied"));
        EXPECT_EQ(engine.ObjectCount(), objects);
    }

    // A failing build inside somebody else's open batch drops only its own objects.
    ScratchAssets scratch;
    // The first child is valid and the second has an unknown tag, so the fault is reported at
    // /children/1, counting from zero.
    scratch.Write("templates/Broken.template.json", R"({"children": [{"name": "X"}, {"tag": "Nope"}]})");
    db.SetRoot(scratch.Dir());
    Journal().clear();
    engine.BeginBatch();
    SceneObject& pending = SceneObject::Create("Pending");
    pending.AddComponent<Health>();
    auto broken = Template::Load("Broken");
    // Loading accepts the file; the unknown tag is only reported when the template is
    // instantiated, which is why the capture can start after the load.
    ASSERT_TRUE(broken);
    LogCapture log;
    EXPECT_EQ(Instantiate(*broken), nullptr);
    EXPECT_TRUE(log.Contains("/templates/Broken.template.json: /children/1/tag: unknown tag 'Nope'"));
    // The failed build must not close a batch it did not open, since Pending still waits in it.
    EXPECT_TRUE(engine.InBatch());
    EXPECT_TRUE(pending.IsAlive());
    engine.EndBatch();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Pending.Health.Awake", "Pending.Health.OnEnable"}));
    // Only Pending was added since the count was taken. Neither the root of the broken template
    // nor its valid child X is left.
    EXPECT_EQ(engine.ObjectCount(), objects + 1);
}
