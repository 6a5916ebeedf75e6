#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Information, Warning, Error, Assertion, Exception };

/// The log hub: every line goes to the listeners (text, stack text, level); development builds
/// also write it to stderr.
class Log {
  public:
    using Listener = std::function<void(const std::string& text, const std::string& stack, LogLevel level)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assertion(std::string_view text);
    static void Exception(std::string_view text, std::string_view stack);
    static void Write(LogLevel level, std::string_view text, std::string_view stack = {});

    /// Adds a listener; returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
    /// Whether lines are echoed to stderr (on in development builds; tests may turn it off).
    static void SetEchoToStderr(bool echo);
    static bool EchoToStderr();
    /// Name of a level as printed.
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
