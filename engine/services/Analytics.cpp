#include "engine/services/Analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {

void Analytics::Setup() {
    ++_setupCount;
    Record({"setup", std::nullopt, {}});
}

void Analytics::MissionStarted(int levelNumber, const AnalyticsParams& params) {
    Record({"mission_started", levelNumber, params});
}

void Analytics::MissionComplete(const AnalyticsParams& params) {
    Record({"mission_complete", std::nullopt, params});
}

void Analytics::MissionFailed(const AnalyticsParams& params) {
    Record({"mission_failed", std::nullopt, params});
}

void Analytics::LevelUp(int levelNumber, const AnalyticsParams& params) {
    Record({"level_up", levelNumber, params});
}

std::vector<AnalyticsEvent> Analytics::ProgressEvents() const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : _events)
        if (e.name != "setup") out.push_back(e);
    return out;
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["event"] = event.name;
    if (event.level) line["level"] = *event.level;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.params)
        std::visit([&params, &name = key](const auto& v) { params[name] = v; }, value);
    line["params"] = params;
    // Replacing bad UTF-8 keeps one odd parameter text from losing the whole line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::Record(AnalyticsEvent event) {
    // Events are rare (a few per level), so the file is opened per line: nothing is lost if the
    // process dies, and two runs on the same folder append whole lines.
    const std::string& folder = Application::PersistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = folder + "/" + FILE_NAME;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    std::string line = ToJsonLine(event) + "\n";
    if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (!out) Log::Error("analytics: cannot append to " + path);
    _events.push_back(std::move(event));
}

}  // namespace engine
