/*
 * Tests the small scene helpers: delayed execution tied to a component, recursive layer changes,
 * queries for active children, and turning a transform towards a target. Each test creates an
 * Engine before its scene objects, because SceneObject::Create and the helpers work on that
 * running scene. The delay test advances time by running frames, while the others check the result
 * directly after the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/LayerNo.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/core/TransformExtensions.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using game::TransformExtensions;

namespace {

// An empty component whose only use is to own a delayed action.
class Owner : public engine::Behaviour {};

// Each case schedules one action, optionally interferes through meddle, and checks the run count
// before and after enough frames for the delay to pass.
TEST(ExecWithDelayTest, RunsOnceAfterTheDelayOfGameTimeAndOnlyWhileItsOwnerLives) {
    struct Case {
        const char* name;
        float delay;
        int framesBefore;  // frames after which the action must not have run yet
        void (*meddle)(engine::Engine&, SceneObject&);
        bool runs;
    };
    const Case cases[] = {
        {"zero delay waits one frame", 0.0f, 0, nullptr, true},
        {"half a second", 0.5f, 29, nullptr, true},
        {"owner destroyed", 0.5f, 0, [](engine::Engine&, SceneObject& o) { engine::Destroy(o); }, false},
        {"owner deactivated", 0.5f, 0, [](engine::Engine&, SceneObject& o) { o.SetActive(false); }, false},
        {"game time stopped", 0.5f, 0, [](engine::Engine& e, SceneObject&) { e.SetTimeScale(0.0f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        // A fresh engine for each case keeps a stopped time scale or a destroyed owner from
        // affecting the next one. The counter is declared earlier, so it outlives the scheduled
        // action that refers to it.
        engine::Engine engine;
        SceneObject& object = SceneObject::Create("Ball");
        Owner& owner = object.AddComponent<Owner>();
        game::ComponentExtensions::ExecWithDelay(owner, c.delay, [&runs] { ++runs; });
        EXPECT_EQ(runs, 0) << "never at once";
        if (c.meddle) c.meddle(engine, object);
        engine.RunFrames(c.framesBefore);
        EXPECT_EQ(runs, 0);
        // Long enough for both delays, so a count of 0 here means the action was dropped or held
        // back, and a count of 1 means it did not repeat.
        engine.RunFrames(60);
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }
}

TEST(SceneObjectExtensionsTest, SetLayerRecursivelyReachesEveryDescendant) {
    engine::Engine engine;
    SceneObject& enemy = SceneObject::Create("Enemy");
    std::vector<SceneObject*> all{&enemy};
    // Moves down one bone per round, giving a chain four levels deep with an inactive side object
    // at each level. With the root that makes nine objects.
    Transform* parent = &enemy.GetTransform();
    for (const char* bone : {"Hips", "Spine", "Chest", "Head"}) {
        SceneObject& b = SceneObject::Create(bone);
        b.GetTransform().SetParent(parent);
        SceneObject& side = SceneObject::Create(std::string(bone) + "Side");
        side.GetTransform().SetParent(parent);
        // Inactive objects must be reached too, as a walk over active objects alone would miss
        // them.
        side.SetActive(false);
        all.push_back(&b);
        all.push_back(&side);
        parent = &b.GetTransform();
    }
    // Gives every object a different layer first, so that CORPSE at the end can only come from the
    // recursive call.
    for (SceneObject* o : all)
        o->SetLayer(game::LayerNo::ENEMY);
    game::SceneObjectExtensions::SetLayerRecursively(enemy, game::LayerNo::CORPSE);
    for (SceneObject* o : all)
        EXPECT_EQ(o->Layer(), game::LayerNo::CORPSE) << o->Name();
}

TEST(TransformExtensionsTest, ActiveChildrenAreCountedByTheirOwnFlag) {
    engine::Engine engine;
    SceneObject& group = SceneObject::Create("Phase");
    EXPECT_EQ(TransformExtensions::GetActiveChildCount(group.GetTransform()), 0);

    std::vector<SceneObject*> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(&SceneObject::Create("Enemy" + std::to_string(i)));
        children.back()->GetTransform().SetParent(&group.GetTransform());
    }
    // An active grandchild: counting it by mistake would give 4 instead of 3.
    SceneObject& grandchild = SceneObject::Create("Nested");
    grandchild.GetTransform().SetParent(&children[0]->GetTransform());
    for (int i : {1, 3})
        children[i]->SetActive(false);

    EXPECT_EQ(TransformExtensions::GetActiveChildCount(group.GetTransform()), 3) << "direct children only";
    // With children 1 and 3 switched off, the result must hold 0, 2 and 4 in child order.
    auto active = TransformExtensions::GetActiveChilds(group.GetTransform());
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0], &children[0]->GetTransform());
    EXPECT_EQ(active[1], &children[2]->GetTransform());
    EXPECT_EQ(active[2], &children[4]->GetTransform());

    // Under an inactive parent the children keep counting; all inactive counts 0.
    group.SetActive(false);
    EXPECT_EQ(TransformExtensions::GetActiveChildCount(group.GetTransform()), 3);
    for (SceneObject* c : children)
        c->SetActive(false);
    EXPECT_EQ(TransformExtensions::GetActiveChildCount(group.GetTransform()), 0);
    EXPECT_TRUE(TransformExtensions::GetActiveChilds(group.GetTransform()).empty());
}

TEST(TransformExtensionsTest, LookYToTargetTakesOnlyYAndWFromTheLookRotation) {
    engine::Engine engine;
    SceneObject& enemy = SceneObject::Create("Enemy");
    Transform& t = enemy.GetTransform();
    t.SetPosition({1, 0, 1});

    // Level and upright: it simply turns to face the target (+x of it: 90 degrees about y).
    SceneObject& player = SceneObject::Create("Player");
    player.GetTransform().SetPosition({5, 3, 1});
    TransformExtensions::LookYToTarget(t, player.GetTransform());
    // The direction is the target minus the position: (5, 3, 1) - (1, 0, 1) = (4, 3, 0). The
    // height difference stays in, so y and w are those of a pitched look rotation even though the
    // pitch itself is not applied.
    engine::Quat expectedY = engine::Quat::LookRotation(Vec3{4, 3, 0}, Vec3::Up());
    EXPECT_NEAR(t.Rotation().x, 0.0f, 1e-6f);
    EXPECT_NEAR(t.Rotation().y, expectedY.y, 1e-6f);
    EXPECT_NEAR(t.Rotation().z, 0.0f, 1e-6f);
    EXPECT_NEAR(t.Rotation().w, expectedY.w, 1e-6f);

    // Tilted: x and z stay exactly, y and w are the look rotation's, not normalised.
    const engine::Quat tilted = engine::Quat::Euler(20, 30, 10);
    struct Case {
        const char* name;
        Vec3 target;
    };
    // In the last case the offset is (0, 10, 0), parallel to the up vector, so it defines no
    // heading; the helper must still match whatever LookRotation returns.
    for (Case c : {Case{"ahead", {1, 0, 9}}, Case{"behind and low", {-3, -2, -4}},
                   Case{"straight above", {1, 10, 1}}}) {
        SCOPED_TRACE(c.name);
        // Restores the tilt for each case, since the previous call overwrote y and w.
        t.SetRotation(tilted);
        engine::Quat look = engine::Quat::LookRotation(c.target - t.Position(), Vec3::Up());
        TransformExtensions::LookYToTarget(t, c.target);
        // Exact comparison is intended: x and z must be left untouched, and normalising the result
        // would change them.
        EXPECT_EQ(t.Rotation().x, tilted.x);
        EXPECT_EQ(t.Rotation().z, tilted.z);
        EXPECT_EQ(t.Rotation().y, look.y);
        EXPECT_EQ(t.Rotation().w, look.w);
    }
}

}  // namespace
