// Navigation meshes built from static colliders and marked meshes: where the ground is
// walkable, what counts as geometry, the queries, failures and authoring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshDebugView.h"
#include "engine/nav/NavMeshStatic.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

// Makes a box collider of the given size on an unscaled object. The position is set after
// parenting and is a world position. A null parent leaves the box at the top of the scene, outside
// any surface's root. The returned reference lets a case add a body or change a flag.
SceneObject& Box(const std::string& name, SceneObject* parent, Vec3 centre, Vec3 size) {
    SceneObject& o = SceneObject::Create(name);
    if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// A 20 x 20 floor with its top at y = 0 and a wall 1 wide, 2 high and 6 long across x = 0,
// both under the surface's object. Voxels of 0.1, so that distances can be checked to a
// voxel or two.
class NavMeshSurfaceTest : public ::testing::Test {
  protected:
    // Sets up the level but does not build the mesh, so a test can change the scene or the
    // settings first and must call BuildNavMesh itself.
    void SetUp() override {
        level = &SceneObject::Create("Level");
        surface = &level->AddComponent<NavMeshSurface>();
        NavBuildSettings fine;
        fine.voxelSize = 0.1f;
        surface->SetSettings(fine);
        Box("Ground", level, {0, -0.5f, 0}, {20, 1, 20});
        wall = &Box("Wall", level, {0, 1, 0}, {1, 2, 6});
    }

    // Constructed before SetUp runs, so the objects created there have an engine to live in. The
    // pointers below only refer to objects of the scene and own nothing.
    Engine engine;
    SceneObject* level = nullptr;
    SceneObject* wall = nullptr;
    NavMeshSurface* surface = nullptr;
};

struct PointCase {
    const char* what;
    Vec3 point;
    bool onMesh;
};

// Asks for each point whether it lies on the mesh, with a reach of 0.5. The cases show that this
// reach forgives height but not a sideways offset: 0.3 above open ground counts as on the mesh,
// while (0.8, 0, 0) does not, although the mesh starts only 0.2 further along x.
void ExpectPoints(const NavMeshSurface& surface, std::initializer_list<PointCase> cases) {
    for (const PointCase& c : cases)
        EXPECT_EQ(surface.IsOnNavMesh(c.point, 0.5f), c.onMesh)
            << c.what << " (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
}

TEST_F(NavMeshSurfaceTest, TheGroundIsWalkableExceptInAndAroundTheWallAndAtTheEdges) {
    // Beside the wall the ground starts at x = 0.5 + 0.5 = 1.0, so 0.8 is off and 1.3 is on. Past
    // its end it starts at z = 3 + 0.5 = 3.5, so 3.3 is off and 4.5 is on. At the rim it stops at
    // 9.5, so 9.8 is off. The wall's top is 1 wide, and a radius from both sides leaves no room.
    ASSERT_TRUE(surface->BuildNavMesh());
    // Agent radius 0.5, so the walkable ground keeps 0.5 from the wall's faces (x = +-0.5) and
    // from the floor's edges (x, z = +-10).
    ExpectPoints(*surface, {
                               {"open ground", {5, 0, 0}, true},
                               {"open ground, other side", {-4, 0, 2}, true},
                               {"past the wall's end", {0, 0, 4.5f}, true},
                               {"just over the ground", {5, 0.3f, 0}, true},
                               {"inside the wall", {0, 0, 0}, false},
                               {"on the wall, too narrow to stand on", {0, 2, 0}, false},
                               {"next to the wall, within the radius", {0.8f, 0, 0}, false},
                               {"next to the wall's end, within the radius", {0, 0, 3.3f}, false},
                               {"clear of the wall", {1.3f, 0, 0}, true},
                               {"at the floor's edge, within the radius", {9.8f, 0, 0}, false},
                               {"high above the ground", {5, 3, 0}, false},
                               {"off the floor", {12, 0, 0}, false},
                           });
}

TEST_F(NavMeshSurfaceTest, ASecondBuildAfterMovingTheWallShowsTheMove) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const auto version = surface->DataVersion();
    // The built mesh is a snapshot, so moving a collider has no effect on queries until the next
    // build. After it the wall spans x from 4.5 to 5.5 and blocks from 4 to 6, which covers 4.2.
    wall->GetTransform().SetPosition({5, 1, 0});
    ExpectPoints(*surface, {{"the old mesh stands until rebuilt", {0, 0, 0}, false}});
    ASSERT_TRUE(surface->BuildNavMesh());
    // The version has to change with a build, so that a holder of older data can tell it is out of
    // date.
    EXPECT_NE(surface->DataVersion(), version);
    ExpectPoints(*surface, {
                               {"where the wall was", {0, 0, 0}, true},
                               {"next to where the wall was", {0.8f, 0, 0}, true},
                               {"inside the wall's new place", {5, 0, 0}, false},
                               {"next to the wall's new place", {4.2f, 0, 0}, false},
                           });
}

TEST_F(NavMeshSurfaceTest, TheTrianglesCoverTheWalkableGroundFacingUp) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const std::vector<Vec3>& tris = surface->Triangles();
    ASSERT_FALSE(tris.empty());
    // The triangles are a flat list of corners, three to a triangle, with no index list.
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        // The cross product points up when the corners are wound to face up, and its length is
        // twice the triangle's area, hence the factor 0.5 below. Zero is accepted for y so that a
        // sliver without area does not fail.
        const Vec3 n = Vec3::Cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        EXPECT_GE(n.y, 0.0f) << "triangle " << i / 3 << " faces down";
        area += n.Magnitude() * 0.5f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(tris[i + k].y, 0.0f, 0.15f) << "within three voxels of the ground";
            // The ground should end at 10 - 0.5 = 9.5; the extra 0.1 allows for one voxel of
            // rounding.
            EXPECT_LE(std::fabs(tris[i + k].x), 9.6f);
        }
    }
    // The floor less its 0.5 border (19 x 19), less the wall grown by the radius (2 x 7).
    EXPECT_NEAR(area, 19.0f * 19.0f - 2.0f * 7.0f, 0.03f * 347.0f);
}

TEST_F(NavMeshSurfaceTest, TheNearestPointIsFoundWithinTheDistanceOnly) {
    ASSERT_TRUE(surface->BuildNavMesh());
    Vec3 nearest;
    // Over open ground the nearest point is straight below, so x and z come back almost exactly,
    // while the height may be off by a voxel.
    ASSERT_TRUE(surface->FindNearestPoint({5, 1, 2}, 2.0f, nearest));
    EXPECT_NEAR(nearest.x, 5, 1e-3f);
    EXPECT_NEAR(nearest.y, 0, 0.1f);
    EXPECT_NEAR(nearest.z, 2, 1e-3f);
    // From inside the wall the ground begins a radius past its face, about 1 away.
    ASSERT_TRUE(surface->FindNearestPoint({0, 0, 0}, 2.0f, nearest));
    EXPECT_NEAR(std::fabs(nearest.x), 1.0f, 0.15f);
    // The nearest point lies on the mesh's border, where rounding could put it on either side.
    // Stepping 0.1 further from the wall, in whichever direction the search went, gives a point
    // clearly on the mesh.
    EXPECT_TRUE(surface->IsOnNavMesh(nearest + Vec3(nearest.x > 0 ? 0.1f : -0.1f, 0, 0), 0.2f));
    // A recognisable value, to show that a failed search does not write to its output. The ground
    // is about 1 away, so a reach of 0.5 finds nothing.
    nearest = {7, 7, 7};
    EXPECT_FALSE(surface->FindNearestPoint({0, 0, 0}, 0.5f, nearest));
    EXPECT_EQ(nearest, Vec3(7, 7, 7)) << "left alone when nothing is in reach";
}

TEST_F(NavMeshSurfaceTest, OnlyStaticSolidCollidersOnTheChosenLayersUnderTheRootCount) {
    // Each obstacle stands on open ground where it would block (5, 0, 0) if it counted.
    struct Case {
        const char* what;
        void (*make)(SceneObject& level);
        bool blocks;
    };
    // Each function adds one obstacle around (5, 0, 0) to a level that has just the ground. The
    // cases marked false differ from a blocking box by one property, so a failure points to the
    // rule that broke.
    const Case cases[] = {
        {"a static box",
         [](SceneObject& l) {
             Box("Prop", &l, {5, 1, 0}, {2, 2, 2});
         },
         true},
        {"a tall, wide static box (hollow inside if only its faces counted)",
         [](SceneObject& l) {
             // If the box were treated as a shell, its 3 x 3 floor less a radius of 0.5 on each
             // side would leave a 2 x 2 patch inside that looks walkable. A solid has to block its
             // inside too.
             Box("Crate", &l, {5, 1.5f, 0}, {3, 3, 3});
         },
         true},
        {"a static sphere",
         [](SceneObject& l) {
             SceneObject& o = SceneObject::Create("Boulder");
             o.GetTransform().SetParent(&l.GetTransform(), false);
             o.GetTransform().SetPosition({5, 1.5f, 0});
             o.AddComponent<SphereCollider>().SetRadius(1.5f);
         },
         true},
        {"a static capsule lying along x",
         [](SceneObject& l) {
             // Radius 1.2 at height 1.2 makes the capsule touch the ground, and a height of 5
             // along x covers x from 2.5 to 7.5. Direction 0 is the x axis.
             SceneObject& o = SceneObject::Create("Log");
             o.GetTransform().SetParent(&l.GetTransform(), false);
             o.GetTransform().SetPosition({5, 1.2f, 0});
             CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
             c.SetRadius(1.2f);
             c.SetHeight(5);
             c.SetDirection(0);
         },
         true},
        {"a box on a dynamic body",
         [](SceneObject& l) {
             Box("Crate", &l, {5, 1, 0}, {2, 2, 2}).AddComponent<Rigidbody>();
         },
         false},
        {"a box under a kinematic body",
         [](SceneObject& l) {
             // The body sits on the parent and not on the box, so the search for a body has to go
             // up the hierarchy. Being kinematic does not make it static: it can still be moved.
             SceneObject& mover = SceneObject::Create("Mover");
             mover.GetTransform().SetParent(&l.GetTransform(), false);
             mover.AddComponent<Rigidbody>().SetIsKinematic(true);
             Box("Platform", &mover, {5, 1, 0}, {2, 2, 2});
         },
         false},
        {"a trigger",
         [](SceneObject& l) {
             Box("Zone", &l, {5, 1, 0}, {2, 2, 2}).GetComponent<BoxCollider>()->SetIsTrigger(true);
         },
         false},
        {"a disabled collider",
         [](SceneObject& l) {
             Box("Off", &l, {5, 1, 0}, {2, 2, 2}).GetComponent<BoxCollider>()->SetEnabled(false);
         },
         false},
        {"an inactive object",
         [](SceneObject& l) {
             Box("Hidden", &l, {5, 1, 0}, {2, 2, 2}).SetActive(false);
         },
         false},
        {"a box on a layer left out",
         [](SceneObject& l) {
             Box("Ghost", &l, {5, 1, 0}, {2, 2, 2}).SetLayer(9);
         },
         false},
        {"a box outside the root",
         [](SceneObject&) {
             Box("Elsewhere", nullptr, {5, 1, 0}, {2, 2, 2});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps the obstacles apart. The level and surface below hide
        // the fixture's members of the same name.
        Engine engine;
        SceneObject& level = SceneObject::Create("Level");
        NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
        // Takes in all layers except 9, the one the "Ghost" box is put on.
        surface.SetLayerMask(~(1u << 9));
        Box("Ground", &level, {0, -0.5f, 0}, {20, 1, 20});
        c.make(level);
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_EQ(surface.IsOnNavMesh({5, 0, 0}), !c.blocks);
        // The control point: it shows that the ground was built, so a miss at (5, 0, 0) is due to
        // the obstacle and not to an empty mesh.
        EXPECT_TRUE(surface.IsOnNavMesh({-5, 0, 0}));
    }
}

TEST_F(NavMeshSurfaceTest, CollectingFromAllScenesTakesGeometryOutsideTheRoot) {
    Box("Elsewhere", nullptr, {5, 1, 0}, {2, 2, 2});
    // The box has no parent, so collecting from the root down would miss it, as the table above
    // shows.
    surface->SetCollect(NavMeshSurface::CollectObjects::All);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(surface->IsOnNavMesh({5, 0, 0}));
    EXPECT_TRUE(surface->IsOnNavMesh({-5, 0, 0}));
}

TEST(NavMeshRenderMeshTest, MarkedMeshesCountAndMirroredOnesStillFaceUp) {
    Engine engine;
    SceneObject& level = SceneObject::Create("Level");
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
    surface.SetGeometry(NavMeshSurface::UseGeometry::RenderMeshes);
    // The built-in plane is 10 x 10; mirrored in x it is wound the other way round.
    SceneObject& ground = SceneObject::Create("Ground");
    ground.GetTransform().SetParent(&level.GetTransform(), false);
    // A scale of 2 makes the ground 20 x 20. The negative x reverses the winding, and ground taken
    // as facing down would not be walkable, so the winding has to be put right.
    ground.GetTransform().SetLocalScale({-2, 1, 2});
    ground.AddComponent<MeshRenderer>().SetMesh(PrimitiveType::Plane);
    ground.AddComponent<NavMeshStatic>();
    // Under the ground a cube is marked through it (and mirrored with it); beside it, not.
    auto cube = [&](const char* name, Vec3 at, bool marked) {
        SceneObject& o = SceneObject::Create(name);
        // The parent decides whether the cube counts, because the NavMeshStatic on the ground also
        // applies to its children. The cube itself carries no marker.
        o.GetTransform().SetParent(&(marked ? ground : level).GetTransform(), false);
        // Set after parenting, as a world position, so the parent's mirroring does not move the
        // cube to the other side. The local scale is multiplied by the parent's, so the marked
        // cube is 2 x 2 x 2 and the unmarked one 1 x 2 x 1; both stand on the ground.
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale({1, 2, 1});
        o.AddComponent<MeshRenderer>().SetMesh(PrimitiveType::Cube);
    };
    cube("Marked", {5, 1, 0}, true);
    cube("Unmarked", {-5, 1, 0}, false);
    ASSERT_TRUE(surface.BuildNavMesh());
    ExpectPoints(surface, {
                              {"mirrored ground", {0, 0, 5}, true},
                              {"under the marked cube", {5, 0, 0}, false},
                              {"under the unmarked cube", {-5, 0, 0}, true},
                          });

    // Colliders are ignored when only meshes count, and the other way round.
    Box("Rock", &level, {0, 1, -5}, {3, 2, 3});
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_TRUE(surface.IsOnNavMesh({0, 0, -5}));
    // Now the rock's collider and the marked cube's mesh both block, on the same ground.
    surface.SetGeometry(NavMeshSurface::UseGeometry::Both);
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_FALSE(surface.IsOnNavMesh({0, 0, -5}));
    EXPECT_FALSE(surface.IsOnNavMesh({5, 0, 0}));
    // With only colliders left, the rock is the whole geometry. Its 3 x 3 top at y = 2 keeps a 2 x
    // 2 patch after the radius is taken off, enough to stand on.
    surface.SetGeometry(NavMeshSurface::UseGeometry::PhysicsColliders);
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_FALSE(surface.IsOnNavMesh({0, 0, 5})) << "the floor is a mesh, not a collider";
    EXPECT_TRUE(surface.IsOnNavMesh({0, 2, -5})) << "only the rock's top is left";
}

TEST(NavGeometryTest, MeshTrianglesAreWoundToAgreeWithTheirNormals) {
    // One upward triangle stored both ways round; each must come out facing up.
    Mesh mesh;
    const Vec3 up = Vec3::Up();
    // With y up, the corners 0, 1, 2 give a cross product of +y and 0, 2, 1 give -y. All three
    // vertex normals point up, so the normals have to decide which triangle is turned round.
    mesh.SetGeometry({{{0, 0, 0}, up, {}}, {{0, 0, 1}, up, {}}, {{1, 0, 0}, up, {}}}, {0, 1, 2, 0, 2, 1});
    // A negative scale on one axis reverses the winding in world space, so the triangle that needs
    // turning is the other one. The last scale is uneven and mirrors along z.
    for (Vec3 scale : {Vec3(1, 1, 1), Vec3(-1, 1, 1), Vec3(2, 3, -0.5f)}) {
        NavGeometry g;
        g.AddMesh(mesh, Mat4::TRS({0, 0, 0}, Quat::Identity(), scale));
        // Both triangles must survive, even though they cover the same ground.
        ASSERT_EQ(g.TriangleCount(), 2);
        for (int t = 0; t < 2; ++t) {
            const auto v = [&](int k) {
                // Indices count vertices, while Vertices() is a flat array of floats with three to
                // a vertex, so the index is multiplied by 3.
                const int i = g.Indices()[t * 3 + k] * 3;
                return Vec3(g.Vertices()[i], g.Vertices()[i + 1], g.Vertices()[i + 2]);
            };
            EXPECT_GT(Vec3::Cross(v(1) - v(0), v(2) - v(0)).y, 0.0f)
                << "scale x " << scale.x << ", triangle " << t;
        }
    }
}

TEST_F(NavMeshSurfaceTest, UnusableSettingsFailLoudlyAndLeaveNoMesh) {
    ASSERT_TRUE(surface->BuildNavMesh());
    struct Case {
        const char* what;
        void (*change)(NavBuildSettings&);
    };
    // Each case spoils one value of settings that otherwise work. A voxel size of 0.001 is a valid
    // number, but the 20 x 20 floor would need 20,000 x 20,000 columns. NaN compares false with
    // everything, so a plain test for being below a limit would not catch it.
    const Case cases[] = {
        {"voxel size 0", [](NavBuildSettings& s) { s.voxelSize = 0; }},
        {"a slope of 90 degrees", [](NavBuildSettings& s) { s.agentSlope = 90; }},
        {"a negative radius", [](NavBuildSettings& s) { s.agentRadius = -1; }},
        {"no headroom", [](NavBuildSettings& s) { s.agentHeight = 0; }},
        {"a grid too large to build", [](NavBuildSettings& s) { s.voxelSize = 0.001f; }},
        {"not a number", [](NavBuildSettings& s) { s.agentClimb = std::nanf(""); }},
    };
    const NavBuildSettings good = surface->Settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavBuildSettings s = good;
        c.change(s);
        surface->SetSettings(s);
        // Created after the good build and before the failing one, so the count of exactly one
        // error belongs to this case.
        testsupport::LogCapture log;
        EXPECT_FALSE(surface->BuildNavMesh());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("NavMeshSurface on 'Level'"));
        EXPECT_FALSE(surface->IsOnNavMesh({5, 0, 0})) << "a failed build keeps no stale mesh";
        EXPECT_TRUE(surface->Triangles().empty());
        surface->SetSettings(good);
        // Restores a working mesh before the next case. Without it, the check that a failed build
        // clears the old mesh would have nothing to clear.
        ASSERT_TRUE(surface->BuildNavMesh());
    }
}

TEST(NavMeshEmptyTest, NothingToStandOnBuildsAnEmptyMeshWithAWarning) {
    Engine engine;
    NavMeshSurface& surface = SceneObject::Create("Level").AddComponent<NavMeshSurface>();
    testsupport::LogCapture log;
    // Having no geometry is not an error: the build succeeds, logs a warning, and leaves a mesh on
    // which queries find nothing, even with a reach of 100.
    EXPECT_TRUE(surface.BuildNavMesh());
    EXPECT_TRUE(log.Contains("nothing walkable"));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(surface.IsOnNavMesh({0, 0, 0}));
    Vec3 nearest;
    EXPECT_FALSE(surface.FindNearestPoint({0, 0, 0}, 100, nearest));
}

TEST_F(NavMeshSurfaceTest, TheDebugViewIsOffUntilEnabledAndFollowsEachBuild) {
    // A view added from code starts disabled, and a Step leaves it without a renderer.
    NavMeshDebugView& view = level->AddComponent<NavMeshDebugView>();
    ASSERT_TRUE(surface->BuildNavMesh());
    engine.Step();
    EXPECT_FALSE(view.Enabled());
    EXPECT_EQ(view.Renderer(), nullptr) << "nothing is drawn unless asked";

    view.SetEnabled(true);
    // The sheet exists as soon as the view is enabled, without waiting for a Step.
    MeshRenderer* sheet = view.Renderer();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->SharedMaterial()->Transparent());
    EXPECT_LT(sheet->SharedMaterial()->Color().a, 1.0f);
    // The sheet has one vertex for each triangle corner, so the counts must match. It floats 0.05
    // above the mesh, which keeps it from fighting with the ground for the same depth.
    EXPECT_EQ(sheet->GetMesh()->Vertices().size(), surface->Triangles().size());
    EXPECT_NEAR(sheet->GetMesh()->Vertices()[0].position.y, surface->Triangles()[0].y + 0.05f, 1e-4f);

    wall->GetTransform().SetPosition({5, 1, 0});
    ASSERT_TRUE(surface->BuildNavMesh());
    // A rebuild is picked up during the frame, so the Step is needed before the sheet is compared.
    // The pointer taken earlier is still used: the view refills its sheet and does not replace it.
    engine.Step();
    EXPECT_EQ(sheet->GetMesh()->Vertices().size(), surface->Triangles().size()) << "remade after the build";

    view.SetEnabled(false);
    // Disabling hides the sheet by making its object inactive. The object still exists, so the
    // pointer may be used here.
    EXPECT_FALSE(sheet->GetSceneObject().ActiveInHierarchy());
    // The raw pointer would dangle once the sheet is destroyed. A Ref turns false instead, so it
    // is taken now, while the sheet is alive.
    Ref<SceneObject> sheetObject(sheet->GetSceneObject());
    Engine::Current().DestroyImmediate(view);
    engine.Step();
    EXPECT_FALSE(sheetObject) << "the sheet goes with its view";
}

TEST(NavMeshAuthoringTest, SurfacesMarkersAndViewsAreAuthoredInScenes) {
    // The scene file names components by type, so the physics and render types are registered
    // before it is built.
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    testsupport::TempAssets files;
    files.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Level"]})");
    // The collider ground is 10 x 10 with its top at y = 0. "Step" has no collider and is marked
    // through its parent "Tiles", so both kinds of geometry are needed for it to block. Its cube
    // covers x from 2 to 4 and y from 0 to 2. A layer mask of 1 takes in layer 0 alone.
    files.Write("scenes/Level.scene.json", R"({"objects": [
        {"name": "Level", "components": [
            {"type": "NavMeshSurface", "_collectObjects": "Children", "_useGeometry": "Both", "_layerMask": 1,
             "_agentRadius": 0.3, "_agentHeight": 1.8, "_agentClimb": 0.25, "_agentSlope": 30, "_voxelSize": 0.15},
            {"type": "NavMeshDebugView", "_color": [0, 1, 0, 0.5], "enabled": true}],
         "children": [
            {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "_size": [10, 1, 10]}]},
            {"name": "Tiles", "components": [{"type": "NavMeshStatic"}], "children": [
                {"name": "Step", "transform": {"position": [3, 1, 0], "scale": [2, 2, 2]},
                 "components": [{"type": "MeshRenderer", "_mesh": "Cube"}]}]}]}
    ]})");
    Engine engine;
    testsupport::LogCapture log;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    // The root must be set before BuildScene, which looks up "Level" among the files written
    // above.
    db.SetRoot(files.Dir());
    ASSERT_TRUE(db.BuildScene(engine.CreateScene("Level", 0), "Level"));
    EXPECT_EQ(log.ErrorCount(), 0);

    NavMeshSurface* surface = SceneObject::Find("Level")->GetComponent<NavMeshSurface>();
    const NavBuildSettings s = surface->Settings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s.agentClimb, 0.25f);
    EXPECT_FLOAT_EQ(s.agentSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.voxelSize, 0.15f);
    EXPECT_EQ(surface->Geometry(), NavMeshSurface::UseGeometry::Both);
    EXPECT_EQ(surface->LayerMask(), 1u);
    NavMeshDebugView* view = SceneObject::Find("Level")->GetComponent<NavMeshDebugView>();
    EXPECT_TRUE(view->Enabled());
    EXPECT_EQ(view->Color(), Rgba(0, 1, 0, 0.5f));

    ASSERT_TRUE(surface->BuildNavMesh());
    // The cube's near face is at x = 2, so with a radius of 0.3 the ground at -2 is well clear,
    // while (3, 0, 0) is under the cube.
    EXPECT_TRUE(surface->IsOnNavMesh({-2, 0, 0}));
    EXPECT_FALSE(surface->IsOnNavMesh({3, 0, 0})) << "the marked mesh stands in the way";
    // The view was enabled by the scene file, and after this Step its sheet must match the mesh
    // just built.
    engine.Step();
    EXPECT_EQ(view->Renderer()->GetMesh()->Vertices().size(), surface->Triangles().size());
}

}  // namespace
