/*
 * Checks the geometry of the built-in shapes, the lookup of shapes and shaders by name, and how
 * materials store properties and are shared between renderers. The shape test walks a table of
 * expected bounds and tests every triangle's winding against its vertex normals. The material
 * tests cover one material alone, then two renderers that start from the same one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

TEST(MeshTest, BuiltInShapesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vec3 min, max;
        bool closed;
    } cases[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto mesh = Mesh::Primitive(c.type);
        ASSERT_FALSE(mesh->Indices().empty());
        EXPECT_EQ(mesh->Indices().size() % 3, 0u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->BoundsMin()[k], c.min[k], 1e-4f);
            EXPECT_NEAR(mesh->BoundsMax()[k], c.max[k], 1e-4f);
        }
        // Front faces are the ones whose cross(b - a, c - a) points along the surface normal;
        // a closed shape's signed volume from those triangles is then positive.
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        double volume = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 &a = v[idx[i]].position, &b = v[idx[i + 1]].position, &d = v[idx[i + 2]].position;
            Vec3 n = Vec3::Cross(b - a, d - a);
            // The sum of the three vertex normals stands in for the outward direction; only the
            // sign of the dot product matters, so it is not normalised.
            Vec3 want = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
            // Zero passes, because a triangle without area has a zero cross product.
            ASSERT_GE(Vec3::Dot(n, want), 0.0f) << "triangle " << i / 3 << " faces inwards";
            // Each triangle and the origin span a tetrahedron of signed volume a . (b x d) / 6.
            // Over a closed shape these add up to the enclosed volume, so the unit cube comes to
            // 1.
            volume += Vec3::Dot(a, Vec3::Cross(b, d)) / 6.0;
        }
        // The plane and the quad lie in planes through the origin, so their sum is 0 and they
        // would fail this check.
        if (c.closed) {
            EXPECT_GT(volume, 0.0);
        }
        for (const auto& vert : v)
            EXPECT_NEAR(vert.normal.Magnitude(), 1.0f, 1e-3f);
    }
    // The quad faces -z so a camera looking along +z sees it; the plane faces up.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->Vertices()[0].normal, Vec3(0, 0, -1));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->Vertices()[0].normal, Vec3(0, 1, 0));
}

TEST(MeshTest, PrimitiveNamesParse) {
    PrimitiveType t;
    EXPECT_TRUE(Mesh::PrimitiveFromName("Capsule", t));
    EXPECT_EQ(t, PrimitiveType::Capsule);
    // Names match by case.
    EXPECT_FALSE(Mesh::PrimitiveFromName("capsule", t));
    EXPECT_FALSE(Mesh::PrimitiveFromName("", t));
}

TEST(MaterialTest, PropertiesByNameAndTheMainColourAlias) {
    Material m(ShaderKind::Lit, Rgba(1, 0, 0));
    // The second argument is the fallback for a property that was not set; reading it does not
    // create the property, as the next check shows.
    EXPECT_EQ(m.GetFloat("_WallOpening", -1.0f), -1.0f);
    EXPECT_FALSE(m.HasFloat("_WallOpening"));
    m.SetFloat("_WallOpening", 0.25f);
    // Setting a name again replaces its value.
    m.SetFloat("_WallOpening", 0.75f);
    EXPECT_EQ(m.GetFloat("_WallOpening"), 0.75f);
    m.SetColor("_Color", Rgba(0, 1, 0, 0.5f));
    EXPECT_EQ(m.Color(), Rgba(0, 1, 0, 0.5f));
    EXPECT_TRUE(m.Transparent()) << "a faded colour blends";
    m.SetColor("_ShallowColor", Rgba(0, 0, 1));
    EXPECT_EQ(m.GetColor("_ShallowColor"), Rgba(0, 0, 1));
    ShaderKind k;
    EXPECT_TRUE(Material::ShaderFromName("Water", k));
    EXPECT_EQ(k, ShaderKind::Water);
    EXPECT_FALSE(Material::ShaderFromName("Standard", k));
}

TEST(MaterialTest, ARendererInstanceLeavesTheSharedMaterialAlone) {
    Engine engine;
    auto shared = std::make_shared<Material>(ShaderKind::Lit, Rgba(1, 1, 1));
    auto& a = SceneObject::Create("A").AddComponent<MeshRenderer>();
    auto& b = SceneObject::Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first GetMaterial call gives this renderer its own copy, which SharedMaterial then
    // returns too. That is why a turns red while b and the original stay white.
    a.GetMaterial().SetColor(Rgba(1, 0, 0));
    EXPECT_EQ(shared->Color(), Rgba(1, 1, 1));
    EXPECT_EQ(b.SharedMaterial()->Color(), Rgba(1, 1, 1));
    EXPECT_EQ(a.SharedMaterial()->Color(), Rgba(1, 0, 0));
    // The instance is made once; later calls change the same copy.
    Material* first = &a.GetMaterial();
    EXPECT_EQ(&a.GetMaterial(), first);
    // Changing the shared one reaches every renderer still sharing it.
    shared->SetFloat("_WallOpening", 1.0f);
    EXPECT_EQ(b.SharedMaterial()->GetFloat("_WallOpening"), 1.0f);
    // The copy was made before the float was set, so it lacks the property and gives the default
    // of 0.
    EXPECT_EQ(a.SharedMaterial()->GetFloat("_WallOpening"), 0.0f);
}
