/*
 * Generates the primitive shapes and keeps mesh geometry in step with its GL buffers. Generators
 * append vertices and triangles to a Builder, whose contents Build hands to SetGeometry; Primitive
 * caches the result. SetGeometry only changes main memory, recomputes the bounds and marks the
 * mesh dirty. Bind later uploads the data if it is dirty or the context has changed, and leaves
 * the vertex array bound for drawing.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/platform/GraphicsContext.h"

namespace engine {

namespace {

using V = Mesh::Vertex;

// Collects one shape's vertices and indices. Several generators may append to the same builder, so
// each has to offset its indices by the vertices already there.
struct Builder {
    std::vector<V> v;
    std::vector<std::uint32_t> i;

    std::uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Triangles are stored so that cross(b - a, c - a) points out of the surface; the renderer
    // treats that order as the front face. Fixing the order here from the normals keeps every
    // generator below free of winding bookkeeping.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The quad facing -z shows the swap: corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) give a
        // cross product of (0, 0, 1), whose dot product with the summed normals (0, 0, -3) is
        // negative, so b and c change places.
        Vec3 n = Vec3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (n.SqrMagnitude() < 1e-12f) return;  // the collapsed corner of a pole quad
        Vec3 want = v[a].normal + v[b].normal + v[c].normal;
        if (Vec3::Dot(n, want) < 0) std::swap(b, c);
        i.push_back(a);
        i.push_back(b);
        i.push_back(c);
    }
    // Corners must follow the outline in either direction, as the quad is split along a to c; a
    // crossed order would make overlapping triangles.
    void QuadIdx(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// Each face gets its own four vertices, 24 in all, because a shared corner could carry only one
// normal.
void Cube(Builder& b) {
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 w = Vec3::Cross(n, u);
        Vec3 c = n * 0.5f;
        std::uint32_t a = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        std::uint32_t bb = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        std::uint32_t cc = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        std::uint32_t d = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.QuadIdx(a, bb, cc, d);
    }
}

// A latitude/longitude ring set from angle `lat0` to `lat1` (radians from the top), centred at
// `yOffset`; used for the sphere and the capsule's caps.
void SphereBand(Builder& b, float radius, float yOffset, float lat0, float lat1, int rings, int segments,
                float v0, float v1) {
    // Indices count from here, since the capsule adds this band after other parts.
    std::uint32_t start = static_cast<std::uint32_t>(b.v.size());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / rings;
        float lat = lat0 + (lat1 - lat0) * t;
        // Latitude 0 is the top and PI/2 the equator. The resulting vector has unit length, so it
        // serves as both the normal and the direction scaled by the radius.
        float y = std::cos(lat), s = std::sin(lat);
        // The first column is repeated at the end, so u runs on to 1 at the seam instead of
        // jumping back to 0 within a quad.
        for (int k = 0; k <= segments; ++k) {
            float lon = 2.0f * Mathf::PI * k / segments;
            Vec3 n(s * std::cos(lon), y, s * std::sin(lon));
            b.Add(n * radius + Vec3(0, yOffset, 0), n,
                  {static_cast<float>(k) / segments, v0 + (v1 - v0) * t});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            // A row holds segments + 1 vertices: with 24 segments, r = 1 and k = 2, `a` is start +
            // 27 and the vertex one row on is start + 52.
            std::uint32_t a = start + r * (segments + 1) + k;
            std::uint32_t c = a + segments + 1;
            b.QuadIdx(a, a + 1, c + 1, c);
        }
}

// Side wall only, open at both ends; the cylinder closes it with discs and the capsule with half
// spheres. Its normals have no y part, so the wall shades as round.
void Tube(Builder& b, float radius, float y0, float y1, int segments) {
    std::uint32_t start = static_cast<std::uint32_t>(b.v.size());
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k <= segments; ++k) {
            float lon = 2.0f * Mathf::PI * k / segments;
            Vec3 n(std::cos(lon), 0, std::sin(lon));
            b.Add(n * radius + Vec3(0, row ? y1 : y0, 0), n,
                  {static_cast<float>(k) / segments, row ? 1.0f : 0.0f});
        }
    for (int k = 0; k < segments; ++k) {
        std::uint32_t a = start + k, c = start + segments + 1 + k;
        b.QuadIdx(a, a + 1, c + 1, c);
    }
}

// A triangle fan around a centre vertex. `ny` is 1 or -1 and alone decides which side is the
// front, because Tri takes the winding from the normals. The rim has its own vertices, separate
// from the tube's, which keeps the edge sharp.
void Disc(Builder& b, float radius, float y, float ny, int segments) {
    std::uint32_t centre = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::uint32_t start = static_cast<std::uint32_t>(b.v.size());
    for (int k = 0; k <= segments; ++k) {
        float lon = 2.0f * Mathf::PI * k / segments;
        float c = std::cos(lon), s = std::sin(lon);
        // Maps the rim to the circle inscribed in the texture square.
        b.Add({c * radius, y, s * radius}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int k = 0; k < segments; ++k)
        b.Tri(centre, start + k, start + k + 1);
}

// A flat 10x10 unit grid centred on the origin and facing up: 11x11 vertices, 100 cells, 200
// triangles.
void Plane(Builder& b) {
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.Add({-5.0f + x, 0, -5.0f + z}, {0, 1, 0},
                  {static_cast<float>(x) / n, static_cast<float>(z) / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Each row has 11 vertices, so cell 0 uses 0, 1, 12 and 11, in outline order.
            std::uint32_t a = z * (n + 1) + x;
            b.QuadIdx(a, a + 1, a + n + 2, a + n + 1);
        }
}

// Faces -z, so a camera looking along +z sees its front.
void Quad(Builder& b) {
    Vec3 n(0, 0, -1);
    std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    std::uint32_t c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    std::uint32_t d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    std::uint32_t e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadIdx(a, c, d, e);
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube:
            Cube(b);
            break;
        case PrimitiveType::Sphere:
            // The v coordinate runs from 1 at the top pole to 0 at the bottom one.
            SphereBand(b, 0.5f, 0, 0, Mathf::PI, 16, 24, 1, 0);
            break;
        case PrimitiveType::Capsule:
            // The caps are half spheres centred at y 0.5 and -0.5; with radius 0.5 the capsule is
            // 2 units tall, like the cylinder.
            SphereBand(b, 0.5f, 0.5f, 0, Mathf::PI * 0.5f, 8, 24, 1.0f, 0.75f);
            Tube(b, 0.5f, -0.5f, 0.5f, 24);
            SphereBand(b, 0.5f, -0.5f, Mathf::PI * 0.5f, Mathf::PI, 8, 24, 0.25f, 0.0f);
            break;
        case PrimitiveType::Cylinder:
            Tube(b, 0.5f, -1.0f, 1.0f, 24);
            Disc(b, 0.5f, 1.0f, 1.0f, 24);
            Disc(b, 0.5f, -1.0f, -1.0f, 24);
            break;
        case PrimitiveType::Plane:
            Plane(b);
            break;
        case PrimitiveType::Quad:
            Quad(b);
            break;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(b.v), std::move(b.i));
    return mesh;
}

}  // namespace

// Builds a shape on first request and then returns the same mesh to every caller, so calling
// SetGeometry on it changes that shape for all its users. The enum value is the array index and
// must stay within 0 to 5.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::shared_ptr<Mesh> cache[6];
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

// `name` must not be null, since strcmp reads it. The match is case-sensitive, and `out` keeps its
// value on failure.
bool Mesh::PrimitiveFromName(const char* name, PrimitiveType& out) {
    static const struct {
        const char* name;
        PrimitiveType type;
    } NAMES[] = {{"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
                 {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
                 {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};
    for (auto& n : NAMES)
        if (std::strcmp(n.name, name) == 0) {
            out = n.type;
            return true;
        }
    return false;
}

Mesh::~Mesh() {
    ReleaseGpu();
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                       std::vector<SubMesh> subMeshes) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _subMeshes = std::move(subMeshes);
    // Without explicit submeshes, one spans the whole index list, so there is at least one even
    // for an empty mesh.
    if (_subMeshes.empty()) _subMeshes.push_back({0, static_cast<std::uint32_t>(_indices.size())});
    // Bounds start from a real vertex; starting from the origin would stretch a mesh lying at x
    // 5..6 to 0..6. An empty mesh gets a default Vec3 for both.
    _min = _max = _vertices.empty() ? Vec3{} : _vertices[0].position;
    for (const Vertex& v : _vertices) {
        _min = Vec3::Min(_min, v.position);
        _max = Vec3::Max(_max, v.position);
    }
    // No GL call is made here, so geometry may be set before a context exists; the next Bind
    // uploads it.
    _dirty = true;
}

void Mesh::ReleaseGpu() const {
    // Objects of a context that is gone were freed with it.
    if (_contextId != 0 && _contextId == GraphicsContext::CurrentId()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
    // The names are forgotten in either case, so a stale one can never be deleted in a later
    // context.
    _vao = _vbo = _ibo = 0;
    _contextId = 0;
}

// Returns false only when no context is current, in which case nothing is bound and nothing may be
// drawn.
bool Mesh::Bind() const {
    std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return false;
    if (ctx != _contextId || _dirty) {
        // Frees the old buffers when the geometry changed; after a context change it merely resets
        // the names.
        ReleaseGpu();
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        // The vertex array must be bound first, because it records the index buffer and attribute
        // setup that follow. That is why binding it alone is enough on later calls.
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                     _vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)), _indices.data(),
                     GL_STATIC_DRAW);
        // Locations 0, 1 and 2 carry position, normal and uv; vertex shaders drawing this mesh
        // must use the same numbers.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        _contextId = ctx;
        _dirty = false;
        return true;
    }
    glBindVertexArray(_vao);
    return true;
}

}  // namespace engine
