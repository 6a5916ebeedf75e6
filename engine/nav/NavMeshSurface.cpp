/*
 * Gathers a level's static geometry as triangles and has NavMeshData turn it into a walkable mesh,
 * which the surface owns and answers queries from. BuildNavMesh drives the whole path:
 * CollectGeometry starts from the surface's own object or from the active scene roots,
 * CollectUnder picks colliders and meshes, and AddCollider turns a collider into a placed
 * primitive. Settings and filters are read at build time, so changing them leaves the current mesh
 * alone until the next build. Queries made while there is no mesh answer false or an empty list.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mat4.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The range test comes first because shifting a 32-bit mask by a negative count, or by 32 or more,
// is undefined; objects on such layers are left out. With mask 0b101, layers 0 and 2 pass and
// layer 1 does not.
bool OnLayer(const Component& c, std::uint32_t mask) {
    const int layer = c.GetSceneObject().Layer();
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// A collider's solid as triangles, from the built-in meshes: the cube exactly, the sphere and the
// capsule as the renderer's tessellation of them.
void AddCollider(NavGeometry& out, const Collider& collider) {
    const Transform& t = collider.GetTransform();
    const Vec3 scale = t.LossyScale();
    const Vec3 centre = t.TransformPoint(collider.Center());
    const Quat rotation = t.Rotation();
    switch (collider.Kind()) {
        case Collider::ShapeKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            // The cube goes through the object's full local-to-world matrix, uneven or negative
            // scale included; the round shapes below reduce the scale to magnitudes first.
            const Mat4 toWorld =
                t.LocalToWorldMatrix() * Mat4::TRS(collider.Center(), Quat::Identity(), box.Size());
            out.AddMesh(*Mesh::Primitive(PrimitiveType::Cube), toWorld);
            break;
        }
        case Collider::ShapeKind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 3, 2) gives a diameter of 3.
            const float diameter = 2.0f * sphere.Radius() * MaxAbs(MaxAbs(scale.x, scale.y), scale.z);
            out.AddMesh(*Mesh::Primitive(PrimitiveType::Sphere),
                        Mat4::TRS(centre, rotation, Vec3(diameter, diameter, diameter)));
            break;
        }
        case Collider::ShapeKind::Capsule: {
            // The built-in capsule is 2 long and 1 wide along y; stretched to the collider's
            // length its caps flatten a little, which the voxels do not notice.
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = capsule.Direction();
            const float along = std::fabs(scale[axis]);
            const float across = axis == 0
                                     ? MaxAbs(scale.y, scale.z)
                                     : (axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y));
            const float radius = capsule.Radius() * across;
            // The length never drops below two radii, where the capsule is as long as it is wide.
            // Radius 0.5 and height 2 along y at scale (1, 3, 1) give radius 0.5 and length 6, so
            // the mesh is scaled by (1, 3, 1).
            const float length = std::max(capsule.Height() * along, 2.0f * radius);
            // Turns the mesh's y axis onto x or z; a capsule is symmetric, so which way along the
            // axis it points does not matter.
            const Quat toAxis =
                axis == 0 ? Quat::Euler(0, 0, -90) : (axis == 2 ? Quat::Euler(90, 0, 0) : Quat::Identity());
            out.AddMesh(
                *Mesh::Primitive(PrimitiveType::Capsule),
                Mat4::TRS(centre, rotation * toAxis, Vec3(2.0f * radius, length * 0.5f, 2.0f * radius)));
            break;
        }
    }
}

// With Both, an object whose collider and mesh each pass their tests goes in twice, once as each.
void CollectUnder(NavGeometry& out, const SceneObject& root, NavMeshSurface::UseGeometry use,
                  std::uint32_t mask) {
    using Use = NavMeshSurface::UseGeometry;
    if (use == Use::PhysicsColliders || use == Use::Both) {
        for (Collider* c : root.GetComponentsInChildren<Collider>())
            // The body is looked up here rather than asked of the collider: a collider reports
            // its body only once physics has taken it in, at the next fixed step, and meshes are
            // built right after a level loads.
            if (c->Enabled() && !c->IsTrigger() && OnLayer(*c, mask) && !c->GetComponentInParent<Rigidbody>())
                AddCollider(out, *c);
    }
    if (use == Use::RenderMeshes || use == Use::Both) {
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>())
            if (r->Enabled() && r->GetMesh() && OnLayer(*r, mask) && r->GetComponentInParent<NavMeshStatic>())
                out.AddMesh(*r->GetMesh(), r->GetTransform().LocalToWorldMatrix());
    }
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

NavBuildSettings NavMeshSurface::Settings() const {
    NavBuildSettings s;
    s.agentRadius = _agentRadius;
    s.agentHeight = _agentHeight;
    s.agentClimb = _agentClimb;
    s.agentSlope = _agentSlope;
    s.voxelSize = _voxelSize;
    return s;
}

void NavMeshSurface::SetSettings(const NavBuildSettings& s) {
    _agentRadius = s.agentRadius;
    _agentHeight = s.agentHeight;
    _agentClimb = s.agentClimb;
    _agentSlope = s.agentSlope;
    _voxelSize = s.voxelSize;
}

NavGeometry NavMeshSurface::CollectGeometry() const {
    NavGeometry geometry;
    if (_collect == CollectObjects::Children) {
        CollectUnder(geometry, GetSceneObject(), _geometry, _layerMask);
    } else {
        // An inactive root is skipped with everything below it; the Children case makes no such
        // test on the surface's own object.
        for (const auto& scene : Engine::Current().AllScenes())
            for (const SceneObject* root : scene->RootObjects())
                if (root->ActiveInHierarchy()) CollectUnder(geometry, *root, _geometry, _layerMask);
    }
    return geometry;
}

bool NavMeshSurface::BuildNavMesh() {
    if (!NavMeshData::CanBuild()) {
        // A limit of this build, not a fault of the level: said once, as a warning.
        static bool said = false;
        // The flag is shared by all surfaces, so the warning appears once per run, while every
        // call still empties the mesh and returns false.
        if (!said) Log::Warning("NavMeshSurface: navigation meshes cannot be built in this build");
        said = true;
        RemoveData();
        return false;
    }
    std::string error;
    std::unique_ptr<NavMeshData> data = NavMeshData::Build(CollectGeometry(), Settings(), error);
    // Success and failure both replace the mesh, so the version moves before the two paths part.
    ++_version;
    if (!data) {
        _data.reset();
        Log::Error("NavMeshSurface on '" + Name() + "': " + error);
        return false;
    }
    if (data->PolygonCount() == 0)
        Log::Warning("NavMeshSurface on '" + Name() + "': nothing walkable was found");
    _data = std::move(data);
    return true;
}

void NavMeshSurface::RemoveData() {
    _data.reset();
    ++_version;
}

bool NavMeshSurface::IsOnNavMesh(const Vec3& point, float verticalTolerance) const {
    return _data && _data->Contains(point, verticalTolerance);
}

bool NavMeshSurface::FindNearestPoint(const Vec3& point, float maxDistance, Vec3& nearest) const {
    return _data && _data->FindNearestPoint(point, maxDistance, nearest);
}

const std::vector<Vec3>& NavMeshSurface::Triangles() const {
    // Gives the returned reference something that outlives the call when there is no mesh.
    // Otherwise it refers to the current mesh's data, so do not hold it across BuildNavMesh or
    // RemoveData.
    static const std::vector<Vec3> none;
    return _data ? _data->Triangles() : none;
}

void NavMeshSurface::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<CollectObjects>("NavMeshCollectObjects",
                                     {{"Children", CollectObjects::Children}, {"All", CollectObjects::All}});
    registry.AddEnum<UseGeometry>("NavMeshUseGeometry", {{"PhysicsColliders", UseGeometry::PhysicsColliders},
                                                         {"RenderMeshes", UseGeometry::RenderMeshes},
                                                         {"Both", UseGeometry::Both}});
    // The registered names are separate strings, and two differ from their members
    // (_collectObjects is _collect, _useGeometry is _geometry). The mesh and its version are not
    // registered.
    registry.AddComponent<NavMeshSurface>("NavMeshSurface")
        .Field("_collectObjects", &NavMeshSurface::_collect)
        .Field("_useGeometry", &NavMeshSurface::_geometry)
        .Field("_layerMask", &NavMeshSurface::_layerMask)
        .Field("_agentRadius", &NavMeshSurface::_agentRadius)
        .Field("_agentHeight", &NavMeshSurface::_agentHeight)
        .Field("_agentClimb", &NavMeshSurface::_agentClimb)
        .Field("_agentSlope", &NavMeshSurface::_agentSlope)
        .Field("_voxelSize", &NavMeshSurface::_voxelSize);
}

CATCHBACK_REGISTER_TYPE(NavMeshSurface);

}  // namespace engine
