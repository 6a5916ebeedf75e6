/*
 * Fans each log line out to stderr, when echo is on, and then to the registered listeners in the
 * order they were added. The level-specific calls all funnel into Write, which does both.
 * Listeners, the next token and the echo flag sit in one process-wide Hub, so a change to any of
 * them affects later writes from everywhere.
 */
#include "engine/runtime/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/runtime/Application.h"

namespace engine {
namespace {
struct Hub {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextToken = 1;
    bool echo = Application::IsDevelopmentBuild();
};
// Built on the first call, so code that logs during static initialization still finds a
// constructed hub.
Hub& TheHub() {
    static Hub hub;
    return hub;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Assertion:
            return "Assertion";
        case LogLevel::Exception:
            return "Exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text, std::string_view stack) {
    Hub& hub = TheHub();
    // fprintf needs terminated text, which a string_view does not promise, and the listeners take
    // std::string references.
    std::string t(text), s(stack);
    if (hub.echo) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), t.c_str());
        if (!s.empty()) std::fprintf(stderr, "    %s\n", s.c_str());
    }
    if (hub.listeners.empty()) return;
    // A listener may add or remove listeners (or log); walk a snapshot.
    auto snapshot = hub.listeners;
    // A listener removed during this walk still receives the line; one added is not called for it.
    for (auto& [token, listener] : snapshot)
        listener(t, s, level);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Information, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Assertion(std::string_view text) {
    Write(LogLevel::Assertion, text);
}
void Log::Exception(std::string_view text, std::string_view stack) {
    Write(LogLevel::Exception, text, stack);
}

int Log::AddListener(Listener listener) {
    Hub& hub = TheHub();
    // Tokens count up and are not handed out again after a removal, so a stale token removes
    // nothing.
    int token = hub.nextToken++;
    hub.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    auto& l = TheHub().listeners;
    std::erase_if(l, [token](auto& p) { return p.first == token; });
}

void Log::SetEchoToStderr(bool echo) {
    TheHub().echo = echo;
}
bool Log::EchoToStderr() {
    return TheHub().echo;
}

}  // namespace engine
