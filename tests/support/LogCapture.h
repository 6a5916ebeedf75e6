/*
 * Registers a listener with the engine log on construction and removes it on destruction, so tests
 * can query the lines that arrived in between. The queries scan the stored lines in arrival order
 * and change nothing.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Log.h"

namespace testsupport {

/// Collects every log line written while it lives.
class LogCapture {
  public:
    struct Line {
        std::string text;
        std::string stack;
        engine::LogLevel level;
    };
    LogCapture() {
        // The listener holds this object's address, so copying is deleted and the destructor must
        // remove it by token.
        _token =
            engine::Log::AddListener([this](const std::string& t, const std::string& s, engine::LogLevel l) {
                lines.push_back({t, s, l});
            });
    }
    ~LogCapture() { engine::Log::RemoveListener(_token); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines at error level or worse.
    int ErrorCount() const {
        int n = 0;
        for (auto& l : lines)
            if (l.level == engine::LogLevel::Error || l.level == engine::LogLevel::Exception) ++n;
        return n;
    }
    /// Whether some line contains `needle`.
    bool Contains(const std::string& needle) const {
        // Searches the text alone, not the stack; an empty needle matches as soon as one line
        // exists.
        for (auto& l : lines)
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

  private:
    int _token;
};

}  // namespace testsupport
