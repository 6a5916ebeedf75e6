#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

/// The shapes every renderer can use without a model file (sizes as in most engines: a unit
/// cube, a sphere of diameter 1, a capsule and a cylinder 2 high and 1 wide, a 10 x 10 plane
/// facing up, a 1 x 1 quad facing -z).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// Triangle geometry with normals and texture coordinates, split into sub-meshes (one per
/// material slot). The GPU copy is made on first draw and remade after a context change.
class Mesh {
  public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    /// A range of the index list drawn with one material.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// The shared built-in mesh of a primitive.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    /// Parses a primitive name ("Cube", "Sphere"...); false when unknown.
    static bool PrimitiveFromName(const char* name, PrimitiveType& out);

    /// Replaces the geometry; one sub-mesh covering everything unless `subMeshes` is given.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                     std::vector<SubMesh> subMeshes = {});
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    /// Local bounds.
    Vec3 BoundsMin() const { return _min; }
    Vec3 BoundsMax() const { return _max; }

    /// Used by the renderer: uploads if needed and binds the vertex array; false without a context.
    bool Bind() const;

  private:
    void ReleaseGpu() const;

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    Vec3 _min{}, _max{};
    mutable std::uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    mutable std::uint64_t _contextId = 0;
    mutable bool _dirty = true;
};

}  // namespace engine
