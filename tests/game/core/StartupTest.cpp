/*
 * Checks three small start-up pieces through their static functions: the hook that sets the frame
 * rate, the build flag that a component publishes as it wakes, and the logger's coloured lines.
 * The flag lives outside its component, so the last one to wake decides what is read.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/BuildSettings.h"
#include "game/core/Logger.h"
#include "game/core/RuntimeInitializer.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(StartupTest, TheStartUpHookFixesSixtyFramesWithoutVerticalSync) {
    engine::Engine engine;
    game::RuntimeInitializer::InitBeforeSceneLoad();
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Application::VSyncCount(), 0);
}

TEST(StartupTest, TheAdModeFlagIsTheLastCreatedBuildSettings) {
    engine::Engine engine;
    auto& on = engine::SceneObject::Create("BuildSettings");
    on.SetActive(false);
    on.AddComponent<game::BuildSettings>().SetFacebookAdModeField(true);
    EXPECT_FALSE(game::BuildSettings::IsFacebookAdMode()) << "published on creation, not before";
    on.SetActive(true);
    EXPECT_TRUE(game::BuildSettings::IsFacebookAdMode());
    // This component keeps its flag unset, and waking it overwrites the true published by the
    // first one.
    engine::SceneObject::Create("Other").AddComponent<game::BuildSettings>();
    EXPECT_FALSE(game::BuildSettings::IsFacebookAdMode());
}

TEST(StartupTest, LoggerWritesOneColouredLinePerCall) {
    testsupport::LogCapture log;
    game::Logger::Info("prop moved");
    game::Logger::Warning(std::string("careful"));
    game::Logger::Error(42);
    // Outside a development build the logger must stay silent, and the return skips the line
    // checks, which would index an empty list.
    if constexpr (!engine::Application::IsDevelopmentBuild()) {
        EXPECT_TRUE(log.lines.empty());
        return;
    }
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].text, "<color=#0080ff>[INFO]</color> prop moved");
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Information);
    EXPECT_EQ(log.lines[1].text, "<color=yellow>[WARNING]</color> careful");
    EXPECT_EQ(log.lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines[2].text, "<color=red>[ERROR]</color> 42");
    EXPECT_EQ(log.lines[2].level, engine::LogLevel::Error);
    // The message is inserted as plain text, so braces inside it are not treated as another
    // placeholder.
    EXPECT_EQ(game::Logger::Format(game::Logger::INFO_FORMAT, "{0} stays"),
              "<color=#0080ff>[INFO]</color> {0} stays");
}

}  // namespace
