// What the player sees of a scene fade: the renderer lays the fade colour over the frame.

#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <unistd.h>
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenTint.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/SceneFade.h"
#include "tests/support/Expectations.h"
#include "tests/support/TempAssets.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using testsupport::Near;

using Pixels = std::vector<std::uint8_t>;

// Two listed scenes, "Front" and "Next", loaded from a scratch folder.
class SceneFiles {
  public:
    explicit SceneFiles(Engine& engine) {
        _files.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Front", "Next"]})");
        _files.Write("scenes/Front.scene.json", R"({"objects": [{"name": "FrontThing"}]})");
        _files.Write("scenes/Next.scene.json", R"({"objects": [{"name": "NextThing"}]})");
        engine.GetSystem<AssetDatabase>().SetRoot(_files.Dir());
    }

  private:
    testsupport::TempAssets _files;
};

class SceneFadePictureTest : public testsupport::OffscreenPictureTest<96, 128> {
  protected:
    void SetUp() override {
        OffscreenPictureTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(SceneManager::LoadScene("Front"), nullptr);
    }

    // A camera kept across loads, looking at an unlit orange cube over a grey-blue background.
    static void BuildView() {
        RenderSettings::SetFog(false);
        SceneObject& c = SceneObject::Create("Cam");
        c.GetTransform().SetPosition({0, 0, -4});
        Camera& cam = c.AddComponent<Camera>();
        cam.SetClearFlags(CameraClear::SolidColor);
        cam.SetBackgroundColor({0.2f, 0.4f, 0.8f, 1});
        SceneObject& cube = SceneObject::Create("Cube");
        cube.GetTransform().SetParent(&c.GetTransform(), false);
        cube.GetTransform().SetLocalPosition({0, 0, 4});
        MeshRenderer& r = cube.AddComponent<MeshRenderer>();
        r.SetMesh(PrimitiveType::Cube);
        r.SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Rgba(1.0f, 0.6f, 0.2f)));
        DontDestroyOnLoad(c);
    }
    Pixels Frame(float dt = 0.05f) {
        engine.Step(dt);
        return ReadFrame();
    }

    Engine engine;
    SceneFiles files{engine};
};

Rgba Scaled(Rgba c, float s) {
    return {c.r * s, c.g * s, c.b * s, 1.0f};
}

}  // namespace

TEST_F(SceneFadePictureTest, HalfWayToBlackTheKnownPixelsAreHalfAsBrightBothWays) {
    BuildView();
    const Pixels plain = Frame();
    const Rgba cube = Centre(plain), background = Corner(plain);
    ASSERT_TRUE(Near(cube, {1.0f, 0.6f, 0.2f, 1}));
    ASSERT_TRUE(Near(background, {0.2f, 0.4f, 0.8f, 1}));

    ASSERT_TRUE(SceneFade::Start("Next", 0.2f));
    Frame();
    Pixels px = Frame();  // 0.1 s of 0.2 s: half covered on the way out
    EXPECT_TRUE(Near(Centre(px), Scaled(cube, 0.5f))) << "fading out";
    EXPECT_TRUE(Near(Corner(px), Scaled(background, 0.5f))) << "fading out";

    Frame();
    Frame();  // the interval is over: "Next" is loaded under a black screen
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Next");
    EXPECT_TRUE(Near(Centre(Frame(0.0f)), {0, 0, 0, 1})) << "fully covered at the load";
    Frame();
    px = Frame();  // half-way back
    EXPECT_TRUE(Near(Centre(px), Scaled(cube, 0.5f))) << "fading in";
    EXPECT_TRUE(Near(Corner(px), Scaled(background, 0.5f))) << "fading in";

    Frame();
    Frame();
    ASSERT_FALSE(engine.GetSystem<SceneFade>().IsRunning());
    EXPECT_EQ(Frame(), plain) << "nothing is left over the picture after the fade";
}

TEST_F(SceneFadePictureTest, AFadeAtAlphaZeroLeavesThePictureUntouched) {
    BuildView();
    const Pixels plain = Frame();
    struct Case {
        const char* name;
        Rgba colour;
        int frames;
    };
    // The start of a fade (no time has passed) and a fade in a see-through colour.
    const Case cases[] = {{"at its start", Rgba::Black(), 0}, {"in a clear colour", Rgba(1, 1, 1, 0), 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SceneFade::Start("Next", 0.2f, c.colour)) << c.name;
        Pixels px = Frame(0.0f);
        for (int i = 0; i < c.frames; ++i)
            px = Frame();
        EXPECT_TRUE(engine.GetSystem<SceneFade>().IsRunning()) << c.name;
        EXPECT_EQ(SceneFade::OverlayColour().a, 0.0f) << c.name;
        EXPECT_EQ(px, plain) << c.name;
        engine.RunFrames(10, 0.05f);  // let it finish before the next case
        ASSERT_FALSE(engine.GetSystem<SceneFade>().IsRunning()) << c.name;
    }
}

TEST_F(SceneFadePictureTest, AFadeBegunBeforeTheRendererExistedStillShows) {
    ASSERT_EQ(engine.FindSystem<RenderSystem>(), nullptr);
    ASSERT_TRUE(SceneFade::Start("Next", 0.2f, Rgba::White()));
    BuildView();  // the camera brings the renderer
    Frame();
    Frame();
    const Pixels px = Frame();  // three quarters white
    const Rgba background{0.2f, 0.4f, 0.8f, 1};
    EXPECT_TRUE(Near(Corner(px), Rgba::Lerp(background, Rgba::White(), 0.75f)));
}

TEST_F(SceneFadePictureTest, DrawingARunningFadeAllocatesNothingPerFrame) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    BuildView();
    Frame();
    ASSERT_TRUE(SceneFade::Start("Next", 0.5f));
    Frame();  // the tint's shader is made on its first frame
    auto during = [&](int frames) { return allocations::During([&] { engine.RunFrames(frames, 0.05f); }); };
    EXPECT_EQ(during(6), 0) << "fading out";
    engine.RunFrames(4, 0.05f);  // past the load, which may allocate as it likes
    ASSERT_EQ(engine.GetSystem<SceneFade>().CurrentPhase(), SceneFade::Phase::FadingIn);
    EXPECT_EQ(during(6), 0) << "fading in";
    EXPECT_GT(SceneFade::OverlayColour().a, 0.0f) << "the counted frames were all inside the fade";
}

TEST_F(SceneFadePictureTest, AnEngineClosedHalfWayThroughAFadeTearsDownCleanly) {
    // The renderer goes before the fade at teardown; neither may touch the other then.
    auto other = std::make_unique<Engine>();
    SceneFiles otherFiles(*other);
    ASSERT_NE(SceneManager::LoadScene("Front"), nullptr);
    BuildView();
    ASSERT_TRUE(SceneFade::Start("Next", 0.2f));
    other->RunFrames(2, 0.05f);
    other.reset();
    // The fixture's engine draws on in the same context, with no tint of its own.
    BuildView();
    const Pixels px = Frame();
    EXPECT_TRUE(Near(Corner(px), {0.2f, 0.4f, 0.8f, 1}));
}

TEST(SceneFadeHeadless, WithoutAContextTheFadeRunsAsBeforeAndDrawsNothing) {
    Engine engine;
    SceneFiles files(engine);
    ASSERT_NE(SceneManager::LoadScene("Front"), nullptr);
    RenderSystem& renderer = engine.GetSystem<RenderSystem>();
    SceneFade& fade = engine.GetSystem<SceneFade>();
    ASSERT_TRUE(SceneFade::Start("Next", 0.2f, Rgba::White()));
    for (int frame = 0; frame < 10; ++frame) {
        engine.Step(0.05f);
        EXPECT_EQ(fade.Tint().Colour(), SceneFade::OverlayColour()) << "frame " << frame;
        EXPECT_EQ(renderer.Stats().cameras, 0);
    }
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Next");
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FALSE(fade.Tint().IsVisible());
}
