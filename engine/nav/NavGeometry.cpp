/*
 * Gathers world-space triangles into flat vertex and index arrays and widens the bounds as
 * vertices arrive. A loose triangle is stored as given, while a mesh is transformed, has its
 * triangles turned to agree with their normals, and leaves behind a record of the index run it
 * produced. The arrays are only appended to, so a recorded run stays valid as more geometry comes
 * in.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

// The inverse transpose applied to a normal, so a non-uniform scale keeps it perpendicular to
// the surface: row i of the transpose is column i of the inverse.
Vec3 TransformNormal(const Mat4& inverse, const Vec3& n) {
    return {inverse.m[0][0] * n.x + inverse.m[0][1] * n.y + inverse.m[0][2] * n.z,
            inverse.m[1][0] * n.x + inverse.m[1][1] * n.y + inverse.m[1][2] * n.z,
            inverse.m[2][0] * n.x + inverse.m[2][1] * n.y + inverse.m[2][2] * n.z};
}

}  // namespace

int NavGeometry::AddVertex(const Vec3& v) {
    // The first vertex sets both corners; starting from the zero defaults would stretch the bounds
    // to the origin.
    if (_vertices.empty()) {
        _min = _max = v;
    } else {
        _min = Vec3::Min(_min, v);
        _max = Vec3::Max(_max, v);
    }
    _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    return static_cast<int>(_vertices.size() / 3 - 1);
}

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
    _indices.insert(_indices.end(), {ia, ib, ic});
}

void NavGeometry::AddMesh(const Mesh& mesh, const Mat4& toWorld) {
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    const Mat4 inverse = toWorld.Inverse();
    Solid solid;
    solid.firstTriangle = TriangleCount();
    // Mesh indices count from the mesh's own first vertex, so they are shifted by the vertices
    // already stored.
    const int first = static_cast<int>(_vertices.size() / 3);
    for (const Mesh::Vertex& v : vertices)
        AddVertex(toWorld.MultiplyPoint(v.position));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia >= vertices.size() || ib >= vertices.size() || ic >= vertices.size()) continue;
        const auto at = [&](std::uint32_t k) {
            const float* p = &_vertices[(first + k) * 3];
            return Vec3(p[0], p[1], p[2]);
        };
        const Vec3 face = Vec3::Cross(at(ib) - at(ia), at(ic) - at(ia));
        const Vec3 normal =
            TransformNormal(inverse, vertices[ia].normal + vertices[ib].normal + vertices[ic].normal);
        // Swapping b and c negates the cross product, which turns the triangle round. A dot
        // product of zero keeps the given order.
        const bool flip = Vec3::Dot(face, normal) < 0.0f;
        _indices.insert(_indices.end(),
                        {first + static_cast<int>(ia), first + static_cast<int>(flip ? ic : ib),
                         first + static_cast<int>(flip ? ib : ic)});
    }
    solid.triangleCount = TriangleCount() - solid.firstTriangle;
    if (solid.triangleCount > 0) _solids.push_back(solid);
}

}  // namespace engine
