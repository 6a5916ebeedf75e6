#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore;

/// The game's preference store: the database "prefs.db" in Application::PersistentDataPath().
/// It is opened on first use and reopened when the data folder changes (tests point it at a
/// fresh folder each). What the player must know about it (progress that cannot be saved, a
/// damaged save moved aside) goes to the notice handler, in every build.
class PlayerPrefs {
  public:
    /// Receives the store's notices for the player (see PreferenceStore::NoticeHandler).
    using NoticeHandler = std::function<void(const std::string& text)>;
    /// Sets where notices go for every store opened from now on; empty drops them (the log
    /// still has them in development builds).
    static void SetNoticeHandler(NoticeHandler handler);
    /// Called after every write that reached the file (a set, a delete), e.g. to copy the data
    /// folder to where it is kept (the browser build's storage); empty calls nothing.
    using CommitHandler = std::function<void()>;
    static void SetCommitHandler(CommitHandler handler);

    /// The integer under `key`, or `defaultValue` when absent or not an integer.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an integer, committed before it returns; false when it did not reach the file.
    static bool SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when absent or not a string.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a string, committed before it returns; false when it did not reach the file.
    static bool SetString(std::string_view key, std::string_view value);
    /// Whether anything is stored under `key`.
    static bool HasKey(std::string_view key);
    /// Removes one key; false when the file was not changed.
    static bool DeleteKey(std::string_view key);
    /// Removes every key; false when the file was not changed.
    static bool DeleteAll();
    /// Every stored key, sorted.
    static std::vector<std::string> Keys();
    /// The store behind these calls, opened for the current data folder.
    static PreferenceStore& Store();
    /// Closes the store (the next call opens it again).
    static void Close();
    /// File name of the database inside the data folder.
    static constexpr const char* FILE_NAME = "prefs.db";
};

}  // namespace engine
