#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One preference database file: integers and strings by key. Every write is committed before
/// it returns. Several connections (also from other processes) may use the same file at once.
///
/// When the file cannot take writes (a read-only folder or file, a full disk), the store reads
/// what the file holds into memory and goes on there: the run sees its own changes, every write
/// reports that it was not saved, and the player is told once through the notice handler.
class PreferenceStore {
  public:
    /// Receives what the player must be told: progress that cannot be saved, a damaged file
    /// moved aside. Each is said once per store.
    using NoticeHandler = std::function<void(const std::string& text)>;

    /// Opens (or creates) the database at `path`, creating its folder. A damaged file is moved
    /// aside and replaced by a fresh one; a file that can only be read is read into memory; a
    /// place where no file can be made gives an empty store in memory. Each with an error logged
    /// and a notice.
    explicit PreferenceStore(std::string path, NoticeHandler notice = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The integer under `key`, or `defaultValue` when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an integer under `key`; false (and an error logged) when it did not reach the file.
    bool SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a string under `key`; false (and an error logged) when it did not reach the file.
    bool SetString(std::string_view key, std::string_view value);
    /// Whether anything is stored under `key`.
    bool HasKey(std::string_view key);
    /// Removes `key` (nothing happens when it is absent); false when the file was not changed.
    bool DeleteKey(std::string_view key);
    /// Removes every key; false when the file was not changed.
    bool DeleteAll();
    /// Every stored key, sorted.
    std::vector<std::string> Keys();

    /// Whether writes reach the file. Once false it stays false for this store.
    bool IsSaving() const;
    /// The database file.
    const std::string& Path() const { return _path; }
    /// Where the last damaged file was moved to, empty if none was.
    const std::string& MovedAsidePath() const { return _movedAside; }

  private:
    struct Impl;
    bool OpenFile();
    bool ReadFileIntoMemory();
    void Recover(const std::string& why);
    void KeepInMemory(const std::string& why, bool copyFile);
    void Notify(const std::string& text);
    template <class F>
    auto Run(const char* what, F&& fn) -> decltype(fn());
    template <class F>
    bool Write(const char* what, F&& fn);

    std::string _path;
    std::string _movedAside;
    NoticeHandler _notice;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
