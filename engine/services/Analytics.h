#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/services/AnalyticsEvent.h"

namespace engine {

/// The publisher's analytics layer: set-up plus the mission and level events. Every call is
/// appended as one JSON line to "analytics.jsonl" in Application::PersistentDataPath() and kept
/// in memory (per engine) for tests. Reach it with `engine.GetSystem<Analytics>()`.
class Analytics : public EngineSystem {
  public:
    explicit Analytics(Engine& engine) {}

    /// The SDK's set-up; calling it again is harmless (each call is recorded).
    void Setup();
    /// A mission (level attempt) has started; `levelNumber` is the number shown to the player.
    void MissionStarted(int levelNumber, const AnalyticsParams& params = {});
    /// The current mission was won.
    void MissionComplete(const AnalyticsParams& params = {});
    /// The current mission was lost.
    void MissionFailed(const AnalyticsParams& params = {});
    /// The player reached the level with number `levelNumber`.
    void LevelUp(int levelNumber, const AnalyticsParams& params = {});

    /// Whether Setup has been called at least once.
    bool IsSetUp() const { return _setupCount > 0; }
    /// How many times Setup was called.
    int SetupCount() const { return _setupCount; }
    /// Every call so far, in order.
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    /// The events other than set-up, in order.
    std::vector<AnalyticsEvent> ProgressEvents() const;

    /// Name of the file the events are appended to, inside the data folder.
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    /// One event as the JSON line written to the file (without the line break).
    static std::string ToJsonLine(const AnalyticsEvent& event);

  private:
    void Record(AnalyticsEvent event);

    int _setupCount = 0;
    std::vector<AnalyticsEvent> _events;
};

}  // namespace engine
