#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {

class Mesh;

/// World-space triangles a navigation mesh is built from. Every triangle is stored with
/// cross(b - a, c - a) pointing out of the solid it belongs to, which is how the builder tells
/// floors (pointing up) from walls and ceilings. Each mesh added is also a solid: the builder
/// fills it from its lowest to its highest surface in every column, so the inside of a crate
/// taller than an agent is not taken for a floor. That is exact for convex shapes (every
/// collider and built-in mesh but the flat ones, which fill nothing).
class NavGeometry {
  public:
    /// A run of triangles that belong to one solid.
    struct Solid {
        int firstTriangle = 0;
        int triangleCount = 0;
    };

    /// Adds one triangle, already wound outward; it is a surface only, part of no solid.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    /// Adds every triangle of a mesh placed by `toWorld`. Each triangle is wound to agree with
    /// its vertex normals, so a mirrored transform or a mesh wound the other way still gives
    /// floors that face up.
    void AddMesh(const Mesh& mesh, const Mat4& toWorld);

    /// Vertices as x, y, z floats.
    const std::vector<float>& Vertices() const { return _vertices; }
    /// Three vertex indices per triangle.
    const std::vector<int>& Indices() const { return _indices; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    /// The solids, one per mesh added.
    const std::vector<Solid>& Solids() const { return _solids; }
    bool Empty() const { return _indices.empty(); }
    /// Bounds of every vertex added (meaningless while empty).
    Vec3 BoundsMin() const { return _min; }
    Vec3 BoundsMax() const { return _max; }

  private:
    int AddVertex(const Vec3& v);

    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<Solid> _solids;
    Vec3 _min{}, _max{};
};

}  // namespace engine
