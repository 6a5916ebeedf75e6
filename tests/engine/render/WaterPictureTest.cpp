// A water plane authored in a scene file, as a level would have it: deep colour where the
// viewer looks down into it, shallow colour towards the horizon.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

class WaterPictureTest : public testsupport::OffscreenPictureTest<120, 160> {
  protected:
    void SetUp() override {
        OffscreenPictureTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterRenderTypes();
        _files.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Sea"]})");
        _files.Write("resources/Materials/Water.json", R"({"type": "Material", "_shader": "Water"})");
        _files.Write("resources/Materials/Lit.json", R"({"type": "Material", "_shader": "Lit"})");
    }
    // Loads the scene; the camera (3 above the water, looking 35 degrees down) is "Cam".
    bool Load(const std::string& waterObject) {
        _files.Write("scenes/Sea.scene.json", R"({"objects": [
            {"name": "Look", "components": [{"type": "SceneLighting", "_fog": false}]},
            {"name": "Cam", "transform": {"position": [0, 3, 0], "rotation": [35, 0, 0]},
             "components": [{"type": "Camera", "_clearFlags": "SolidColor", "_backgroundColor": "#000000"}]},
            )" + waterObject + R"(
        ]})");
        AssetDatabase& db = _engine.GetSystem<AssetDatabase>();
        db.SetRoot(_files.Dir());
        return db.BuildScene(_engine.CreateScene("Sea", 0), "Sea");
    }
    // How far towards the shallow colour (0 deep, 1 shallow) the water is at the bottom and the
    // top of the picture; the two colours differ only in green.
    void Shallowness(float& bottom, float& top) {
        _engine.Step();
        const auto px = ReadFrame();
        const int x = window->Width() / 2;
        bottom = At(px, x, 4).g;
        top = At(px, x, window->Height() - 5).g;
    }

    testsupport::TempAssets _files;
    Engine _engine;
};

TEST_F(WaterPictureTest, AnAuthoredWaterPlaneIsDeepBelowTheViewerAndShallowTowardsTheHorizon) {
    // The shapes a level may author it in: the water material named or not, the water
    // component before or after the renderer, the plane mirrored by its scale.
    const char* const planes[] = {
        R"({"name": "Sea", "transform": {"scale": [20, 1, 20]}, "components": [
            {"type": "MeshRenderer", "_mesh": "Plane", "_materials": ["Materials/Water"]},
            {"type": "Water", "_waterColor": [0, 0, 0.6], "_shallowColor": [0, 1, 0.6]}]})",
        R"({"name": "Sea", "transform": {"scale": [20, 1, 20]}, "components": [
            {"type": "Water", "_waterColor": [0, 0, 0.6], "_shallowColor": [0, 1, 0.6]},
            {"type": "MeshRenderer", "_mesh": "Plane", "_materials": ["Materials/Lit"]}]})",
        R"({"name": "Sea", "transform": {"scale": [-20, 1, 20]}, "components": [
            {"type": "MeshRenderer", "_mesh": "Plane"},
            {"type": "Water", "_waterColor": [0, 0, 0.6], "_shallowColor": [0, 1, 0.6]}]})",
    };
    for (const char* plane : planes) {
        SCOPED_TRACE(plane);
        testsupport::LogCapture log;
        ASSERT_TRUE(Load(plane));
        EXPECT_EQ(log.ErrorCount(), 0);
        float bottom = 0, top = 0;
        Shallowness(bottom, top);
        EXPECT_LT(bottom, 0.25f) << "deep colour where the view looks steeply down";
        EXPECT_GT(top, 0.75f) << "shallow colour at grazing angles";
        _engine.CloseScene(*_engine.FindScene("Sea"));
    }
}

}  // namespace
