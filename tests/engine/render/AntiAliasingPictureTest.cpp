// Smooth edges: with anti-aliasing on, pixels that an edge crosses take a share of both sides;
// with it off every pixel is one side or the other. The same on a window with samples of its
// own, on one without (the renderer then draws through its own), and in render textures.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Pixels between black and white: covered in part by the quad.
int PartlyCovered(const std::vector<std::uint8_t>& rgba) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] > 20 && rgba[i] < 235) ++n;
    return n;
}

// A white quad turned 20 degrees, filling about half of a black view.
Camera& TiltedQuad() {
    RenderSettings::SetFog(false);
    SceneObject& c = SceneObject::Create("Cam");
    c.GetTransform().SetPosition({0, 0, -3});
    Camera& cam = c.AddComponent<Camera>();
    cam.SetClearFlags(CameraClear::SolidColor);
    cam.SetBackgroundColor({0, 0, 0, 1});
    SceneObject& q = SceneObject::Create("Quad");
    q.GetTransform().SetEulerAngles({0, 0, 20});
    q.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    MeshRenderer& r = q.AddComponent<MeshRenderer>();
    r.SetMesh(PrimitiveType::Quad);
    r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Rgba::White()));
    return cam;
}

template <class ReadScreen>
void CheckEdges(ReadScreen readScreen) {
    for (bool intoTexture : {false, true})
        for (int samples : {4, 1}) {
            SCOPED_TRACE(std::string(intoTexture ? "render texture" : "screen") + ", " +
                         std::to_string(samples) + " samples");
            Engine engine;
            RenderSettings::SetAntiAliasing(samples);
            Camera& cam = TiltedQuad();
            auto texture = std::make_shared<RenderTexture>(128, 128, 24);
            if (intoTexture) cam.SetTargetTexture(texture);
            engine.Step();
            std::vector<std::uint8_t> px;
            if (intoTexture)
                texture->ReadPixels(px);
            else
                px = readScreen();
            int whole = 0;
            for (std::size_t i = 0; i < px.size(); i += 4)
                whole += px[i] >= 235;
            ASSERT_GT(whole, static_cast<int>(px.size() / 4 / 8)) << "the quad is not drawn";
            const int partly = PartlyCovered(px);
            if (samples > 1)
                EXPECT_GT(partly, 100) << "the edges are hard";
            else
                EXPECT_EQ(partly, 0) << "anti-aliasing is off, yet edges are blended";
        }
}

class AntiAliasingPictureTest : public testsupport::OffscreenPictureTest<160, 160> {};
// A window the system gave no samples of its own.
class AntiAliasingWithoutScreenSamplesTest : public testsupport::OffscreenPictureTest<160, 160, 0> {};

TEST_F(AntiAliasingPictureTest, EdgesAreSmoothWithAntiAliasingAndHardWithout) {
    EXPECT_GT(window->Samples(), 1) << "this system offers multisampled windows; the window should have them";
    CheckEdges([] { return ReadFrame(); });
}

TEST_F(AntiAliasingWithoutScreenSamplesTest, EdgesAreSmoothWithAntiAliasingAndHardWithout) {
    ASSERT_EQ(window->Samples(), 0);
    CheckEdges([] { return ReadFrame(); });
}

}  // namespace
