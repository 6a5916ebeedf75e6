// Mirrored objects (an odd number of negative scales) are drawn from the side they show.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

class MirrorPictureTest : public testsupport::OffscreenPictureTest<64, 64> {};

TEST_F(MirrorPictureTest, AMirroredQuadStillShowsItsFrontSide) {
    // The quad faces the camera; flipped in x (mirrored), or in x and y (only turned round).
    for (Vec3 scale : {Vec3(-1, 1, 1), Vec3(-1, -1, 1)}) {
        SCOPED_TRACE(scale.x * scale.y * scale.z < 0 ? "mirrored" : "turned");
        Engine engine;
        RenderSettings::SetFog(false);
        SceneObject& c = SceneObject::Create("Cam");
        c.GetTransform().SetPosition({0, 0, -3});
        Camera& cam = c.AddComponent<Camera>();
        cam.SetClearFlags(CameraClear::SolidColor);
        cam.SetBackgroundColor({0, 0, 0, 1});
        // A wall behind the quad: seen instead of it if the quad were culled.
        SceneObject& wall = SceneObject::Create("Wall");
        wall.GetTransform().SetPosition({0, 0, 3});
        wall.GetTransform().SetLocalScale({10, 10, 0.1f});
        wall.AddComponent<MeshRenderer>().SetSharedMaterial(
            std::make_shared<Material>(ShaderKind::Unlit, Rgba(0, 0, 1, 1)));
        SceneObject& quad = SceneObject::Create("Quad");
        quad.GetTransform().SetLocalScale(scale * 2.0f);
        MeshRenderer& r = quad.AddComponent<MeshRenderer>();
        r.SetMesh(PrimitiveType::Quad);
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Rgba(1, 0.5f, 0, 1)));
        engine.Step();
        const Rgba centre = Centre(ReadFrame());
        EXPECT_NEAR(centre.r, 1.0f, 0.05f);
        EXPECT_NEAR(centre.g, 0.5f, 0.05f);
        EXPECT_NEAR(centre.b, 0.0f, 0.05f);
    }
}

}  // namespace
