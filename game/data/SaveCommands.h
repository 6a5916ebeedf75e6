#pragma once

#include <string>
#include <string_view>

namespace game {

/// The "save" commands support staff and testers use to inspect and repair a player's stored
/// progress (in Application::PersistentDataPath()).
class SaveCommands {
  public:
    /// What a command printed and whether it succeeded.
    struct Result {
        /// 0 on success, 1 when the command was refused or failed.
        int exitCode = 0;
        /// Text for standard output.
        std::string output;
        /// Text for standard error.
        std::string error;
    };

    /// Every stored value as a JSON object, defaults for the absent ones. The skin lists are
    /// decoded (a damaged one is reported as such), or with `raw` shown as their stored text.
    static Result Show(bool raw);
    /// Stores one value. Integer keys take a decimal integer, the vibration key true/false/1/0,
    /// the level key any text, the skin lists a comma-separated list of integers (an empty one
    /// stores the default [0]; with `raw` a stored text as given). Unknown keys and malformed
    /// values are refused; a value that did not reach the file fails the command.
    static Result Set(std::string_view key, std::string_view value, bool raw);
    /// Erases everything stored; fails when the file was not changed.
    static Result Reset();
};

}  // namespace game
