/*
 * Checks that a scene's root objects keep their order and sibling indices while roots are
 * destroyed, reparented, reordered or moved to another scene. A fixed sequence with written-out
 * names covers the basic cases. A seeded random run then applies such operations both to the
 * engine and to plain vectors that act as the model, and compares the two at intervals. The model
 * is updated by hand beside the engine call, so a new operation needs both halves. The helpers
 * turn roots into names and walk hierarchies to work out the expected search results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

std::vector<std::string> NamesOf(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (SceneObject* o : objects)
        names.push_back(o->Name());
    return names;
}

std::vector<std::string> RootNames(const Scene& scene) {
    return NamesOf(scene.RootObjects());
}

// Every object with that tag, depth first from the given roots.
void CollectTagged(SceneObject& o, const std::string& tag, std::vector<SceneObject*>& out) {
    // The object goes in before its children, so a parent comes ahead of its descendants. Results
    // are appended, which lets several roots share one output list.
    if (o.CompareTag(tag)) out.push_back(&o);
    for (Transform* c : o.GetTransform().Children())
        CollectTagged(c->GetSceneObject(), tag, out);
}

}  // namespace

TEST(SceneRoots, RemovingRootsKeepsTheOrderAndTheSiblingIndices) {
    Engine engine;
    std::vector<SceneObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        made.push_back(&SceneObject::Create(name));
    Scene& scene = engine.ActiveScene();
    // These are plain pointers that own nothing, so b must not be used once it is destroyed below.
    auto [a, b, c, d, e, f] = std::tuple(made[0], made[1], made[2], made[3], made[4], made[5]);

    DestroyImmediate(*b);
    d->GetTransform().SetParent(&a->GetTransform());
    // The index is read before the root list, so it has to be right without RootObjects having run
    // first. With b gone and d under a, the roots are a, c, e, f, which puts e at 2.
    EXPECT_EQ(e->GetTransform().GetSiblingIndex(), 2) << "counted without the removed roots";
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"a", "c", "e", "f"}));

    // The rows build on each other, so their order matters. An index counts places among the other
    // roots: moving f to 2 takes it out, leaves a, c, e and puts it back before e. Out-of-range
    // values stop at the ends, 99 at the last place and -3 at the first.
    struct Move {
        SceneObject* root;
        int index;
        std::vector<std::string> expected;
    } moves[] = {
        {f, 0, {"f", "a", "c", "e"}},
        {f, 2, {"a", "c", "f", "e"}},
        {a, 99, {"c", "f", "e", "a"}},
        {e, -3, {"e", "c", "f", "a"}},
    };
    for (auto& m : moves) {
        SCOPED_TRACE(m.root->Name() + " to " + std::to_string(m.index));
        DestroyImmediate(SceneObject::Create("gone"));  // the newest root goes without a trace
        SceneObject& blank = SceneObject::Create("blank");
        SceneObject::Create("tail");
        DestroyImmediate(blank);  // a gap before the last root
        DestroyImmediate(*SceneObject::Find("tail"));
        // The live roots are again as the previous row left them, but the move comes straight
        // after removals, with no read of the root list in between.
        m.root->GetTransform().SetSiblingIndex(m.index);
        EXPECT_EQ(RootNames(scene), m.expected);
        for (std::size_t i = 0; i < m.expected.size(); ++i)
            EXPECT_EQ(scene.RootObjects()[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i));
    }

    // A child made a root again goes to the end.
    d->GetTransform().SetParent(nullptr);
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"e", "c", "f", "a", "d"}));
    EXPECT_EQ(d->GetTransform().GetSiblingIndex(), 4);
}

// Random mixes of every way a root leaves or joins a scene, checked against a plain list. The
// lists are read only now and then, so that many removals pile up between two reads.
TEST(SceneRoots, MixedRemovalsKeepRootOrderSiblingIndicesAndFindOrder) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine engine;
        RandomGenerator rng(seed);
        Scene& main = engine.ActiveScene();
        Scene& other = engine.CreateScene("Other");
        // The model: the live roots of either scene in their expected order. A destroyed object
        // must leave its list before the next check, which reads through these pointers.
        std::vector<SceneObject*> mainRoots, otherRoots;
        std::vector<Ref<SceneObject>> children;  // destroyed with their root, moved with it
        int made = 0;
        auto make = [&](Scene& scene, std::vector<SceneObject*>& model) {
            // Few names, so that Find has to pick the first of several.
            std::string name = "n" + std::to_string(made++ % 7);
            SceneObject& o = SceneObject::Create(name, &scene);
            // Name and tag are the same text, so one expected list serves both FindObjectsWithTag
            // and Find in check.
            o.SetTag(name);
            model.push_back(&o);
        };
        for (int i = 0; i < 300; ++i)
            make(main, mainRoots);
        // Takes out a random entry and keeps the order of the rest. The list must not be empty:
        // the loop condition sees to that for mainRoots, and case 7 tests otherRoots itself.
        auto takeAny = [&](std::vector<SceneObject*>& model) {
            std::size_t i = static_cast<std::size_t>(rng.Range(0, static_cast<int>(model.size())));
            SceneObject* o = model[i];
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            return o;
        };
        auto check = [&] {
            for (auto [scene, model] : {std::pair{&main, &mainRoots}, std::pair{&other, &otherRoots}}) {
                ASSERT_EQ(scene->RootObjects(), *model) << scene->Name();
                for (std::size_t i = 0; i < model->size(); ++i)
                    ASSERT_EQ((*model)[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i));
            }
            for (int n = 0; n < 7; ++n) {
                std::string tag = "n" + std::to_string(n);
                // Searches are expected to cover main before other, and a root's whole hierarchy
                // before the next root.
                std::vector<SceneObject*> expected;
                for (auto* model : {&mainRoots, &otherRoots})
                    for (SceneObject* root : *model)
                        CollectTagged(*root, tag, expected);
                ASSERT_EQ(SceneObject::FindObjectsWithTag(tag), expected) << tag;
                ASSERT_EQ(SceneObject::Find(tag), expected.empty() ? nullptr : expected.front()) << tag;
            }
        };

        for (int step = 0; step < 1500 && !mainRoots.empty(); ++step) {
            switch (rng.Range(0, 10)) {
                case 0:
                case 1:
                    DestroyImmediate(*takeAny(mainRoots));
                    break;
                case 2:
                    Destroy(*takeAny(mainRoots));  // leaves at the end of the frame
                    engine.Step();
                    break;
                case 3:
                    DestroyImmediate(*mainRoots.back());  // the newest root
                    mainRoots.pop_back();
                    break;
                case 4:
                    // Two roots are needed, because taking the child out must leave one to be its
                    // parent. The child brings along children of its own, so hierarchies can grow
                    // several levels deep.
                    if (mainRoots.size() > 1) {
                        SceneObject* child = takeAny(mainRoots);
                        child->GetTransform().SetParent(&mainRoots[0]->GetTransform());
                        children.emplace_back(child);
                    }
                    break;
                case 5:
                    // Refs whose object died with its root read as null and are dropped first, so
                    // the one picked can be dereferenced.
                    std::erase_if(children, [](const Ref<SceneObject>& c) { return !c; });
                    if (!children.empty()) {
                        std::size_t i =
                            static_cast<std::size_t>(rng.Range(0, static_cast<int>(children.size())));
                        SceneObject& child = *children[i];
                        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
                        // The child may have followed its root into the other scene, so the scene
                        // it is in now decides which list it joins, at the end in both cases.
                        child.GetTransform().SetParent(nullptr);
                        (&child.GetScene() == &main ? mainRoots : otherRoots).push_back(&child);
                    }
                    break;
                case 6: {
                    SceneObject* moved = takeAny(mainRoots);
                    engine.MoveObjectToScene(*moved, other);
                    otherRoots.push_back(moved);
                    break;
                }
                case 7:
                    if (!otherRoots.empty()) {
                        SceneObject* moved = takeAny(otherRoots);
                        engine.MoveObjectToScene(*moved, main);
                        mainRoots.push_back(moved);
                    }
                    break;
                case 8:
                    make(main, mainRoots);
                    break;
                case 9:
                    if (step % 5 == 0) {
                        SceneObject* moved = takeAny(mainRoots);
                        // The moved root is already out of the model, so size counts the others.
                        // Of 10 roots 9 are left: the index runs from -2 to 11 and the model
                        // clamps it to 0 to 9, where 9 is the end.
                        int index = rng.Range(-2, static_cast<int>(mainRoots.size()) + 3);
                        moved->GetTransform().SetSiblingIndex(index);
                        std::size_t at = static_cast<std::size_t>(
                            std::clamp(index, 0, static_cast<int>(mainRoots.size())));
                        mainRoots.insert(mainRoots.begin() + static_cast<std::ptrdiff_t>(at), moved);
                    }
                    break;
            }
            if (step % 97 == 0) check();
            // A failed assertion returns from the check lambda alone, so the test itself has to
            // stop here.
            if (HasFatalFailure()) return;
        }
        check();
        // The Refs are taken while the objects live. After the scene closes they can be asked
        // whether their object is gone, which the raw pointers could not tell.
        std::vector<Ref<SceneObject>> moved(otherRoots.begin(), otherRoots.end());
        engine.CloseScene(other);
        for (auto& r : moved)
            EXPECT_FALSE(r);
    }
}
