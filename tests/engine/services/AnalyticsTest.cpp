/*
 * Checks that analytics events are kept in memory and appended to a file as JSON lines. The
 * fixture makes a fresh temporary folder and sets it as the persistent data path before the test
 * body builds an Engine, so tests do not see each other's files. The tests send events through the
 * Analytics system, or format one directly, and compare the results with exact text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Analytics.h"

namespace fs = std::filesystem;
using engine::Analytics;
using engine::AnalyticsEvent;

namespace {

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "catchback-analytics-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own buffer, and pattern
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        engine::Application::SetPersistentDataPath(_dir.string());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(_dir, ec);
    }
    std::vector<std::string> FileLines() const {
        // If the file does not exist, the first read fails and the list comes back empty.
        std::ifstream in(_dir / Analytics::FILE_NAME);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    fs::path _dir;
};

TEST_F(AnalyticsTest, EventsAreKeptInOrderAndAppendedAsJsonLines) {
    engine::Engine engine;
    Analytics& analytics = engine.GetSystem<Analytics>();
    analytics.Setup();
    analytics.Setup();  // a second copy of the analytics bridge sets up again
    analytics.LevelUp(1);
    analytics.MissionStarted(1);
    analytics.MissionFailed();
    analytics.MissionStarted(1);
    analytics.MissionComplete();
    analytics.LevelUp(2);

    EXPECT_EQ(analytics.SetupCount(), 2);
    // Setup calls are not progress events, so there are six entries here against eight lines in
    // the file.
    std::vector<AnalyticsEvent> expected = {
        {"level_up", 1, {}},
        {"mission_started", 1, {}},
        {"mission_failed", std::nullopt, {}},
        {"mission_started", 1, {}},
        {"mission_complete", std::nullopt, {}},
        {"level_up", 2, {}},
    };
    EXPECT_EQ(analytics.ProgressEvents(), expected);
    // The engine is still running, so the lines must reach the file without waiting for shutdown.
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"event":"setup","params":{}})",
                               R"({"event":"setup","params":{}})",
                               R"({"event":"level_up","level":1,"params":{}})",
                               R"({"event":"mission_started","level":1,"params":{}})",
                               R"({"event":"mission_failed","params":{}})",
                               R"({"event":"mission_started","level":1,"params":{}})",
                               R"({"event":"mission_complete","params":{}})",
                               R"({"event":"level_up","level":2,"params":{}})",
                           }));
}

TEST_F(AnalyticsTest, ALaterRunAppendsAndStartsWithAnEmptyMemory) {
    {
        // The block ends this engine before the second one starts, while the folder and its file
        // stay.
        engine::Engine first;
        first.GetSystem<Analytics>().MissionStarted(3);
    }
    engine::Engine second;
    Analytics& analytics = second.GetSystem<Analytics>();
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_FALSE(analytics.IsSetUp());
    analytics.MissionStarted(4);
    ASSERT_EQ(FileLines().size(), 2u);
    EXPECT_EQ(FileLines()[1], R"({"event":"mission_started","level":4,"params":{}})");
}

TEST_F(AnalyticsTest, ParameterTextIsEscapedSoEachEventStaysOneLine) {
    AnalyticsEvent event{
        "mission_started", 5, {{"note", std::string("a\"b\nc")}, {"n", std::int64_t{3}}, {"ok", true}}};
    // The keys come out as n, note, ok, not in the order given, and the line break in the note
    // becomes a backslash and an n.
    EXPECT_EQ(Analytics::ToJsonLine(event),
              R"({"event":"mission_started","level":5,"params":{"n":3,"note":"a\"b\nc","ok":true}})");
}

}  // namespace
