#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

/// The game's debug log: one line per call with a coloured level prefix, written to the engine
/// log in development builds only (release builds drop the calls).
class Logger {
  public:
    /// "<color=#0080ff>[INFO]</color> {0}" at information level.
    static void Info(std::string_view message);
    /// "<color=yellow>[WARNING]</color> {0}" at warning level.
    static void Warning(std::string_view message);
    /// "<color=red>[ERROR]</color> {0}" at error level.
    static void Error(std::string_view message);

    /// The same for any value that can be streamed (numbers, names...).
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Info(const T& message) {
        Info(std::string_view(Text(message)));
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Warning(const T& message) {
        Warning(std::string_view(Text(message)));
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Error(const T& message) {
        Error(std::string_view(Text(message)));
    }

    /// The line Info/Warning/Error would write: `format` with "{0}" replaced by `message`.
    static std::string Format(std::string_view format, std::string_view message);

    static constexpr std::string_view INFO_FORMAT = "<color=#0080ff>[INFO]</color> {0}";
    static constexpr std::string_view WARNING_FORMAT = "<color=yellow>[WARNING]</color> {0}";
    static constexpr std::string_view ERROR_FORMAT = "<color=red>[ERROR]</color> {0}";

  private:
    template <class T>
    static std::string Text(const T& message) {
        std::ostringstream out;
        out << message;
        return out.str();
    }
};

}  // namespace game
