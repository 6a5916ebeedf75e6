/*
 * Drives scene fades through the static Start call and whole engine frames, then checks which
 * scene is active and how far the overlay covers the screen. A fade covers the picture over its
 * interval, loads the target at full cover, then uncovers it over the same length of time. The
 * fixture writes its scenes to a scratch folder and loads Front before a test body runs. With the
 * 0.05 s frames and 0.2 s interval used here, each half takes four frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/SceneFade.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

namespace fs = std::filesystem;
using engine::Rgba;
using engine::SceneFade;
using engine::SceneManager;

namespace {

// Asks for the fade every frame after the fade's own step (a routine or a late hook of the old
// scene): the frame in which the fade loads must not let it start again.
class LateAsker : public engine::Behaviour {
  public:
    // Static because the load destroys the component, yet the test reads the count afterwards. It
    // also outlives the engine, so a test must reset it first.
    static inline int accepted = 0;
    void LateUpdate() override { accepted += SceneFade::Start("Next", 0.2f) ? 1 : 0; }
};

// Two listed scenes, "Front" and "Next", plus a file "Stray" that is not in the list.
class SceneFadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Front", "Next"]})");
        Write("scenes/Front.scene.json", R"({"objects": [{"name": "FrontThing"}]})");
        Write("scenes/Next.scene.json", R"({"objects": [{"name": "NextThing"}]})");
        // Present on disk but unlisted, so its refusal has to come from the scene list and not
        // from a missing file.
        Write("scenes/Stray.scene.json", R"({"objects": [{"name": "StrayThing"}]})");
        engine.GetSystem<engine::AssetDatabase>().SetRoot(_files.Dir());
        ASSERT_NE(SceneManager::LoadScene("Front"), nullptr);
    }
    void Write(const std::string& relative, const std::string& text) { _files.Write(relative, text); }
    std::string ActiveName() { return SceneManager::GetActiveScene().Name(); }

    testsupport::TempAssets _files;
    engine::Engine engine;
};

TEST_F(SceneFadeTest, TheSceneLoadsOnceTheIntervalHasPassedAndTheColourComesAndGoes) {
    const Rgba white = Rgba::White();
    ASSERT_TRUE(SceneFade::Start("Next", 0.2f, white));
    EXPECT_EQ(SceneFade::OverlayColour(), white.WithAlpha(0.0f));

    // 0.05 s frames: three of them cover 0.15 s of the 0.2 s, the screen is three quarters white.
    engine.RunFrames(3, 0.05f);
    EXPECT_EQ(ActiveName(), "Front") << "loaded before the interval was over";
    EXPECT_NEAR(SceneFade::OverlayColour().a, 0.75f, 1e-4f);
    EXPECT_EQ(SceneFade::OverlayColour().r, 1.0f);

    // Frame four reaches 0.2 s and loads; frame five is already on the way back at about 0.75
    // cover, which the 0.5 bound below allows for.
    engine.RunFrames(2, 0.05f);
    EXPECT_EQ(ActiveName(), "Next");
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "a single load replaces the old scene";
    EXPECT_NE(engine.FindScene("Next"), nullptr);
    EXPECT_EQ(engine.FindScene("Front"), nullptr);
    SceneFade& fade = engine.GetSystem<SceneFade>();
    EXPECT_EQ(fade.CurrentPhase(), SceneFade::Phase::FadingIn);
    EXPECT_GT(fade.Level(), 0.5f) << "the picture is still covered right after the load";

    engine.RunFrames(5, 0.05f);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(SceneFade::OverlayColour().a, 0.0f);
    EXPECT_EQ(ActiveName(), "Next") << "the scene is loaded once";
}

TEST_F(SceneFadeTest, AFadeRunsOnUnscaledTimeSoAPausedGameStillLeaves) {
    engine.SetTimeScale(0.0f);
    ASSERT_TRUE(SceneFade::Start("Next", 0.2f));
    // Six frames are 0.3 s of unscaled time, past the 0.2 s interval. On scaled time the fade
    // would gain nothing and Front would stay.
    engine.RunFrames(6, 0.05f);
    EXPECT_EQ(ActiveName(), "Next");
}

TEST_F(SceneFadeTest, NamesOutsideTheSceneListAreRefusedAndNothingFades) {
    // The last two names spell out a path to the listed scene's own file and are refused all the
    // same. The log is new for each name, so the count of one belongs to that call alone.
    for (const char* name : {"Stray", "", "../scenes/Next", "scenes/Next.scene.json"}) {
        testsupport::LogCapture log;
        EXPECT_FALSE(SceneFade::Start(name, 0.2f)) << name;
        EXPECT_EQ(log.ErrorCount(), 1) << name;
        EXPECT_EQ(SceneFade::OverlayColour().a, 0.0f) << name;
        // Half a second is longer than a whole fade out and back, so a wrongly accepted start
        // would show as a changed scene.
        engine.RunFrames(10, 0.05f);
        EXPECT_EQ(ActiveName(), "Front") << name;
    }
}

TEST_F(SceneFadeTest, ASecondStartIsIgnoredUntilTheFirstHasLoadedItsScene) {
    ASSERT_TRUE(SceneFade::Start("Next", 0.2f));
    engine.RunFrames(2, 0.05f);
    EXPECT_FALSE(SceneFade::Start("Front", 0.2f)) << "a double tap must not load twice";
    engine.RunFrames(3, 0.05f);
    EXPECT_EQ(ActiveName(), "Next");
    SceneFade& fade = engine.GetSystem<SceneFade>();
    EXPECT_EQ(fade.TargetScene(), "Next");

    // Coming back (a quarter of the way, so three quarters covered): the next fade takes over
    // from there rather than jumping to clear and darkening again.
    ASSERT_EQ(fade.CurrentPhase(), SceneFade::Phase::FadingIn);
    engine.Step(0.05f);
    const float covered = fade.Level();
    EXPECT_LT(covered, 1.0f);
    EXPECT_TRUE(SceneFade::Start("Front", 0.2f));
    EXPECT_EQ(fade.CurrentPhase(), SceneFade::Phase::FadingOut);
    EXPECT_NEAR(fade.Level(), covered, 1e-5f);
    engine.Step(0.05f);
    EXPECT_EQ(ActiveName(), "Next");
    engine.RunFrames(2, 0.05f);
    EXPECT_EQ(ActiveName(), "Front");
}

TEST_F(SceneFadeTest, TheOldSceneAskingAgainInTheFrameOfTheLoadDoesNotLoadTwice) {
    testsupport::LogCapture log;
    LateAsker::accepted = 0;
    engine::Ref<LateAsker> asker(&engine::SceneObject::Create("Asker").AddComponent<LateAsker>());
    engine.RunFrames(10, 0.05f);
    EXPECT_FALSE(asker) << "the old scene went with the load";
    EXPECT_EQ(ActiveName(), "Next");
    // The one accepted ask starts the fade. Asks made while it is covering are refused, and after
    // the load the asker no longer exists.
    EXPECT_EQ(LateAsker::accepted, 1) << "the scene being replaced started a second fade and load";
    EXPECT_FALSE(engine.GetSystem<SceneFade>().IsRunning());
}

}  // namespace
