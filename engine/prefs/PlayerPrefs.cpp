/*
 * Serves preferences from one lazily opened PreferenceStore, kept with two handlers in a
 * process-wide holder. Reads and writes go through Store(), which reopens the database when the
 * data folder changes; writes then pass their result through Committed(). Set the notice handler
 * before first use, since opening can already raise notices.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Application.h"

namespace engine {

namespace {
struct Holder {
    std::string folder;
    std::unique_ptr<PreferenceStore> store;
    PlayerPrefs::NoticeHandler notice;
    PlayerPrefs::CommitHandler committed;
};
Holder& TheHolder() {
    static Holder holder;
    return holder;
}

// A store that fell back to memory returns false from its writes, so the handler is not called
// then.
bool Committed(bool written) {
    if (written && TheHolder().committed) TheHolder().committed();
    return written;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() {
    Holder& h = TheHolder();
    const std::string& folder = Application::PersistentDataPath();
    if (!h.store || h.folder != folder) {
        // Closes the old database first; assignment alone would open the new one while the old is
        // still open.
        h.store.reset();
        // Looks the handler up per notice, so a replacement also reaches the open store.
        h.store = std::make_unique<PreferenceStore>(folder + "/" + FILE_NAME, [](const std::string& text) {
            if (const NoticeHandler& notice = TheHolder().notice) notice(text);
        });
        h.folder = folder;
    }
    return *h.store;
}

void PlayerPrefs::SetNoticeHandler(NoticeHandler handler) {
    TheHolder().notice = std::move(handler);
}

void PlayerPrefs::SetCommitHandler(CommitHandler handler) {
    TheHolder().committed = std::move(handler);
}

// Both handlers stay set for the next store.
void PlayerPrefs::Close() {
    TheHolder().store.reset();
    TheHolder().folder.clear();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Committed(Store().SetInt(key, value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Committed(Store().SetString(key, value));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
// Deleting an absent key from a saving store still counts as written and runs the commit handler.
bool PlayerPrefs::DeleteKey(std::string_view key) {
    return Committed(Store().DeleteKey(key));
}
bool PlayerPrefs::DeleteAll() {
    return Committed(Store().DeleteAll());
}
std::vector<std::string> PlayerPrefs::Keys() {
    return Store().Keys();
}

}  // namespace engine
