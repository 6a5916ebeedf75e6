#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/scene/Component.h"

namespace engine {

class NavGeometry;
class TypeRegistry;

/// Builds a navigation mesh of the walkable ground, on request, from the static geometry found
/// on chosen layers: colliders without a body (triggers left out) and/or the mesh renderers
/// marked NavMeshStatic. Until the first build, and after a failed one, the mesh is empty.
class NavMeshSurface : public Behaviour {
  public:
    /// Where the geometry is looked for.
    enum class CollectObjects { Children, All };
    /// Which geometry counts.
    enum class UseGeometry { PhysicsColliders, RenderMeshes, Both };

    NavMeshSurface();
    ~NavMeshSurface() override;

    /// Rebuilds the mesh now from what is in the scene. False (error logged, mesh emptied) when
    /// the settings are unusable or the build fails; an area with nothing walkable builds an
    /// empty mesh and succeeds.
    bool BuildNavMesh();
    /// Empties the mesh.
    void RemoveData();
    /// Changes whenever the mesh does (a build, or emptying it): drawing compares it.
    std::uint64_t DataVersion() const { return _version; }

    /// Whether `point` lies on the mesh, at most `verticalTolerance` above or below it.
    bool IsOnNavMesh(const Vec3& point, float verticalTolerance = 0.5f) const;
    /// The point of the mesh nearest to `point` within `maxDistance`; false when there is none.
    bool FindNearestPoint(const Vec3& point, float maxDistance, Vec3& nearest) const;
    /// The mesh's surface as world triangles, three points each, facing up.
    const std::vector<Vec3>& Triangles() const;

    /// The agent settings and voxel size the mesh is built with.
    NavBuildSettings Settings() const;
    void SetSettings(const NavBuildSettings& settings);
    CollectObjects Collect() const { return _collect; }
    void SetCollect(CollectObjects collect) { _collect = collect; }
    UseGeometry Geometry() const { return _geometry; }
    void SetGeometry(UseGeometry geometry) { _geometry = geometry; }
    /// Bit n set: geometry on layer n counts.
    std::uint32_t LayerMask() const { return _layerMask; }
    void SetLayerMask(std::uint32_t mask) { _layerMask = mask; }

    /// The geometry the next build would use (for tools and tests).
    NavGeometry CollectGeometry() const;

    static void RegisterType(TypeRegistry& registry);

  private:
    float _agentRadius = NavBuildSettings{}.agentRadius;
    float _agentHeight = NavBuildSettings{}.agentHeight;
    float _agentClimb = NavBuildSettings{}.agentClimb;
    float _agentSlope = NavBuildSettings{}.agentSlope;
    float _voxelSize = NavBuildSettings{}.voxelSize;
    CollectObjects _collect = CollectObjects::Children;
    UseGeometry _geometry = UseGeometry::PhysicsColliders;
    std::uint32_t _layerMask = 0xFFFFFFFFu;
    std::unique_ptr<NavMeshData> _data;
    std::uint64_t _version = 0;
};

}  // namespace engine
