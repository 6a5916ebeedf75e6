#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

/// One value of an analytics parameter dictionary.
using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;
/// Additional parameters of an event: text keys, any values.
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

/// One call that reached the publisher's analytics layer, as recorded for tests and the file.
struct AnalyticsEvent {
    /// "setup", "mission_started", "mission_complete", "mission_failed" or "level_up".
    std::string name;
    /// The level number of mission-started and level-up.
    std::optional<int> level;
    /// The additional parameters passed with the event.
    AnalyticsParams params;

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace engine
