#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One preference database file: integers and strings by key. Every write is committed before
/// it returns. Several connections (also from other processes) may use the same file at once.
class PreferenceStore {
  public:
    /// Opens (or creates) the database at `path`, creating its folder. A file that cannot be
    /// opened or is damaged is moved aside and replaced by a fresh one, with an error logged.
    explicit PreferenceStore(std::string path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The integer under `key`, or `defaultValue` when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an integer under `key`; false (and an error logged) when the write failed.
    bool SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a string under `key`; false (and an error logged) when the write failed.
    bool SetString(std::string_view key, std::string_view value);
    /// Whether anything is stored under `key`.
    bool HasKey(std::string_view key);
    /// Removes `key` (nothing happens when it is absent).
    bool DeleteKey(std::string_view key);
    /// Removes every key.
    bool DeleteAll();
    /// Every stored key, sorted.
    std::vector<std::string> Keys();

    /// The database file.
    const std::string& Path() const { return _path; }
    /// Where the last damaged file was moved to, empty if none was.
    const std::string& MovedAsidePath() const { return _movedAside; }

  private:
    struct Impl;
    bool Open();
    bool OpenFresh();
    void Recover(const char* why);
    template <class F>
    auto Run(const char* what, F&& fn) -> decltype(fn());

    std::string _path;
    std::string _movedAside;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
