// A steady frame draws without touching the heap, shadows, smooth edges and a render texture
// included (a phone holds 60 frames a second only without that churn).
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "tests/support/OffscreenPictureTest.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

class FrameAllocationTest : public testsupport::OffscreenPictureTest<120, 200> {};

TEST_F(FrameAllocationTest, ASteadyFrameWithShadowsAndSmoothEdgesAllocatesNothing) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    Engine engine;
    SceneObject& c = SceneObject::Create("Main Camera");
    c.GetTransform().SetPosition({0, 2, -5});
    c.GetTransform().LookAt(Vec3(0, 0, 3));
    c.AddComponent<Camera>();
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>().SetShadowStrength(1.0f);
    auto lit = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.8f, 0.8f, 0.8f));
    const PrimitiveType shapes[] = {PrimitiveType::Plane, PrimitiveType::Sphere, PrimitiveType::Cube,
                                    PrimitiveType::Capsule};
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = SceneObject::Create("Shape");
        o.GetTransform().SetPosition({-2.0f + i * 1.3f, i == 0 ? 0.0f : 0.8f, 2.0f + i});
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(shapes[i]);
        r.SetSharedMaterial(lit);
    }
    // A second camera filming into a texture, multisampled like the screen.
    SceneObject& tc = SceneObject::Create("Texture Camera");
    tc.GetTransform().SetPosition({0, 1, -3});
    tc.AddComponent<Camera>().SetTargetTexture(std::make_shared<RenderTexture>(64, 64, 24));
    engine.RunFrames(3);  // programs, maps and buffers are made on the first frames
    ASSERT_GT(engine.GetSystem<RenderSystem>().Stats().shadowDrawCalls, 0);
    EXPECT_EQ(allocations::During([&] { engine.RunFrames(5); }), 0);
}

}  // namespace
