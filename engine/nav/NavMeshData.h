#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

class NavGeometry;

/// The agent a navigation mesh is built for, and how finely the ground is sampled.
struct NavBuildSettings {
    /// How far the walkable area keeps from walls and drops, in world units.
    float agentRadius = 0.5f;
    /// The headroom an agent needs.
    float agentHeight = 2.0f;
    /// The highest step an agent walks up or down.
    float agentClimb = 0.4f;
    /// The steepest walkable slope, in degrees.
    float agentSlope = 45.0f;
    /// The size of a ground sample across; the vertical sample is half of it.
    float voxelSize = 0.15f;
};

/// A built navigation mesh and its queries (Recast builds it, Detour answers). Made only by
/// Build; an empty geometry gives an empty mesh that contains no point.
class NavMeshData {
  public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    /// Whether this build can build meshes (false where it has no Recast for its target).
    static bool CanBuild();
    /// Builds the mesh of the ground in `geometry`; null with `error` set when the settings are
    /// unusable or the builder fails.
    static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              std::string& error);

    /// Whether `point` lies over the mesh and at most `verticalTolerance` above or below it.
    bool Contains(const Vec3& point, float verticalTolerance) const;
    /// The point of the mesh nearest to `point` within `maxDistance`; false when there is none.
    bool FindNearestPoint(const Vec3& point, float maxDistance, Vec3& nearest) const;
    /// The mesh's surface as world triangles, three points each, wound to face up.
    const std::vector<Vec3>& Triangles() const { return _triangles; }
    /// How many polygons the mesh has.
    int PolygonCount() const { return _polygons; }

  private:
    struct Detour;
    NavMeshData();

    std::unique_ptr<Detour> _detour;  // null for an empty mesh
    std::vector<Vec3> _triangles;
    int _polygons = 0;
};

}  // namespace engine
