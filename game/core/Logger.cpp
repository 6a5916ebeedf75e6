/*
 * Builds each log line from a level's format and passes it to the engine log at the same level.
 * The three writers share Format and differ only in prefix and level.
 */
#include "game/core/Logger.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace game {

std::string Logger::Format(std::string_view format, std::string_view message) {
    std::string line(format);
    // Only the first "{0}" is replaced, and the inserted message is not scanned again, so a
    // message may itself contain "{0}". A format without the placeholder comes back unchanged and
    // the message is lost.
    if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, message);
    return line;
}

void Logger::Info(std::string_view message) {
    // The condition is settled at compile time, so outside development builds the body is empty.
    // Callers still evaluate their arguments, and the template overloads in the header still build
    // their text first.
    if constexpr (engine::Application::IsDevelopmentBuild()) engine::Log::Info(Format(INFO_FORMAT, message));
}

void Logger::Warning(std::string_view message) {
    if constexpr (engine::Application::IsDevelopmentBuild())
        engine::Log::Warning(Format(WARNING_FORMAT, message));
}

void Logger::Error(std::string_view message) {
    if constexpr (engine::Application::IsDevelopmentBuild())
        engine::Log::Error(Format(ERROR_FORMAT, message));
}

}  // namespace game
