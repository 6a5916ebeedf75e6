// What a frame cost, as the program's --stats and the on-screen view see it: the 3D draws and
// the UI's counted together with their triangles, the render time measured, and the view that a
// key shows and hides, costing nothing while hidden.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FrameStatsView.h"
#include "tests/engine/ui/HudScene.h"

using namespace engine;

namespace {

class FrameStatsViewTest : public testsupport::OffscreenPictureTest<360, 640> {
  protected:
    void SetUp() override {
        OffscreenPictureTest::SetUp();
        SceneObject& c = SceneObject::Create("Main Camera");
        c.GetTransform().SetPosition({0, 2, -6});
        c.GetTransform().LookAt(Vec3(0, 0, 4));
        Camera& camera = c.AddComponent<Camera>();
        camera.SetClearFlags(CameraClear::SolidColor);
        // Two cubes of 12 triangles in view, and the HUD over them.
        for (float x : {-1.0f, 1.0f}) {
            SceneObject& cube = SceneObject::Create("Cube");
            cube.GetTransform().SetPosition({x, 0, 2});
            auto& r = cube.AddComponent<MeshRenderer>();
            r.SetMesh(PrimitiveType::Cube);
            r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Rgba{1, 0.5f, 0.2f, 1}));
        }
        hud = BuildHudScene();
    }
    FrameStats::Sample Frame() {
        stats.BeginFrame();
        engine.Step();
        stats.EndFrame(engine);
        return stats.Last();
    }
    void Press(Key key) {
        engine.GetSystem<InputSystem>().QueueKey(key, true);
        Frame();
        engine.GetSystem<InputSystem>().QueueKey(key, false);
        Frame();
    }

    Engine engine;
    HudScene hud;
    FrameStats stats;
};

TEST_F(FrameStatsViewTest, AFrameCountsTheSceneAndTheUiAndTheViewShowsOnlyWhileToggledOn) {
    FrameStatsView& view = FrameStatsView::Create(stats);
    Frame();
    const FrameStats::Sample hidden = Frame();
    // The clear, two cubes and the HUD's canvas (one call for its batched quads).
    EXPECT_GE(hidden.drawCalls, 3);
    EXPECT_GE(hidden.triangles, 2 * 12 + 2) << "the cubes and at least one UI quad";
    EXPECT_GT(hidden.renderMs, 0.0);
    EXPECT_FALSE(view.IsShown());

    Press(FrameStatsView::TOGGLE_KEY);
    EXPECT_TRUE(view.IsShown());
    const FrameStats::Sample shown = Frame();
    EXPECT_EQ(shown.drawCalls, hidden.drawCalls + 1) << "the figures are one canvas of their own";
    Press(FrameStatsView::TOGGLE_KEY);
    EXPECT_FALSE(view.IsShown());
    EXPECT_EQ(Frame().drawCalls, hidden.drawCalls);

    const std::string summary = stats.Summary();
    EXPECT_NE(summary.find("frames       " + std::to_string(stats.Samples().size()) + "\n"),
              std::string::npos)
        << summary;
    for (const char* line : {"draw calls   min ", "shadow draws min ", "triangles    min ",
                             "simulation   min ", "render       min "})
        EXPECT_NE(summary.find(line), std::string::npos) << summary;
}

}  // namespace
