#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// How long a connection waits for another one (maybe another process) to finish its write.
constexpr int BUSY_TIMEOUT_MS = 5000;

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
}  // namespace

struct PreferenceStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* keys = nullptr;
    bool inMemory = false;
    int lastRc = SQLITE_OK;

    ~Impl() { Close(); }
    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll, &keys}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
    // Runs a statement that returns at most one row of interest; the caller reads the row.
    int Step(sqlite3_stmt* s) {
        lastRc = sqlite3_step(s);
        return lastRc;
    }
    int Exec(const char* sql) {
        lastRc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return lastRc;
    }
    int Prepare(const char* sql, sqlite3_stmt** out) {
        lastRc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        return lastRc;
    }
    std::string Message() const { return db ? sqlite3_errmsg(db) : sqlite3_errstr(lastRc); }
};

PreferenceStore::PreferenceStore(std::string path) : _path(std::move(path)), _impl(std::make_unique<Impl>()) {
    std::error_code ec;
    fs::path parent = fs::path(_path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (Open()) return;
    if (IsDamage(_impl->lastRc) || _impl->lastRc == SQLITE_CANTOPEN || _impl->lastRc == SQLITE_ERROR) {
        Recover(_impl->Message().c_str());
    } else {
        Log::Error("preferences: cannot open " + _path + " (" + _impl->Message() +
                   "); this run keeps its preferences in memory only");
        _impl->Close();
        _impl->inMemory = true;
        OpenFresh();
    }
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::Open() {
    Impl& m = *_impl;
    m.Close();
    const char* name = m.inMemory ? ":memory:" : _path.c_str();
    m.lastRc = sqlite3_open_v2(name, &m.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (m.lastRc != SQLITE_OK) return false;
    sqlite3_extended_result_codes(m.db, 1);
    sqlite3_busy_timeout(m.db, BUSY_TIMEOUT_MS);
    // WAL lets one process read while another commits; FULL sync makes a returned write durable.
    if (!m.inMemory && m.Exec("PRAGMA journal_mode=WAL") != SQLITE_OK) return false;
    if (m.Exec("PRAGMA synchronous=FULL") != SQLITE_OK) return false;

    sqlite3_stmt* check = nullptr;
    if (m.Prepare("PRAGMA quick_check", &check) != SQLITE_OK) return false;
    bool ok = m.Step(check) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    int rc = m.lastRc;
    sqlite3_finalize(check);
    if (!ok) {
        m.lastRc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
        return false;
    }

    if (m.Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") !=
        SQLITE_OK)
        return false;
    // A table of another shape (not ours, or mangled) fails here and counts as damage.
    if (m.Prepare("SELECT value FROM prefs WHERE key = ?1", &m.get) != SQLITE_OK ||
        m.Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                  &m.set) != SQLITE_OK ||
        m.Prepare("SELECT 1 FROM prefs WHERE key = ?1", &m.has) != SQLITE_OK ||
        m.Prepare("DELETE FROM prefs WHERE key = ?1", &m.del) != SQLITE_OK ||
        m.Prepare("DELETE FROM prefs", &m.delAll) != SQLITE_OK ||
        m.Prepare("SELECT key FROM prefs ORDER BY key", &m.keys) != SQLITE_OK) {
        if (m.lastRc == SQLITE_ERROR) m.lastRc = SQLITE_CORRUPT;
        return false;
    }
    return true;
}

bool PreferenceStore::OpenFresh() {
    if (Open()) return true;
    Log::Error("preferences: cannot create a fresh database at " +
               (_impl->inMemory ? std::string(":memory:") : _path) + " (" + _impl->Message() +
               "); this run keeps its preferences in memory only");
    _impl->Close();
    _impl->inMemory = true;
    return Open();
}

void PreferenceStore::Recover(const char* why) {
    std::string reason = why;
    _impl->Close();
    if (_impl->inMemory) {
        OpenFresh();
        return;
    }
    std::error_code ec;
    if (!fs::exists(_path, ec)) {
        // Nothing to move aside: the folder itself is unusable.
        OpenFresh();
        return;
    }
    std::string aside;
    for (int n = 1;; ++n) {
        aside = _path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(_path, aside, ec);
    if (ec && fs::exists(_path)) {
        Log::Error("preferences: " + _path + " is damaged (" + reason + ") and cannot be moved aside (" +
                   ec.message() + "); this run keeps its preferences in memory only");
        _impl->inMemory = true;
        Open();
        return;
    }
    // The journal files belong to the damaged file; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(_path + suffix, ignored)) fs::rename(_path + suffix, aside + suffix, ignored);
    }
    _movedAside = aside;
    Log::Error("preferences: " + _path + " was damaged (" + reason + "); moved it to " + aside +
               " and started a fresh one");
    OpenFresh();
}

template <class F>
auto PreferenceStore::Run(const char* what, F&& fn) -> decltype(fn()) {
    auto result = fn();
    if (IsDamage(_impl->lastRc)) {
        Recover(_impl->Message().c_str());
        result = fn();
    }
    int primary = _impl->lastRc & 0xff;
    if (primary != SQLITE_OK && primary != SQLITE_ROW && primary != SQLITE_DONE)
        Log::Error(std::string("preferences: ") + what + " failed: " + _impl->Message());
    return result;
}

namespace {
void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    return Run("read", [&]() -> int {
        Impl& m = *_impl;
        if (!m.get) return defaultValue;
        BindKey(m.get, key);
        int result = defaultValue;
        if (m.Step(m.get) == SQLITE_ROW && sqlite3_column_type(m.get, 0) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(m.get, 0);
            if (v >= INT_MIN && v <= INT_MAX) result = static_cast<int>(v);
        }
        sqlite3_reset(m.get);
        return result;
    });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Run("read", [&]() -> std::string {
        Impl& m = *_impl;
        if (!m.get) return std::string(defaultValue);
        BindKey(m.get, key);
        std::string result(defaultValue);
        if (m.Step(m.get) == SQLITE_ROW && sqlite3_column_type(m.get, 0) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m.get, 0));
            result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(m.get, 0)));
        }
        sqlite3_reset(m.get);
        return result;
    });
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Run("write", [&]() -> bool {
        Impl& m = *_impl;
        if (!m.set) return false;
        BindKey(m.set, key);
        sqlite3_bind_int64(m.set, 2, value);
        bool ok = m.Step(m.set) == SQLITE_DONE;
        sqlite3_reset(m.set);
        return ok;
    });
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Run("write", [&]() -> bool {
        Impl& m = *_impl;
        if (!m.set) return false;
        BindKey(m.set, key);
        sqlite3_bind_text(m.set, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        bool ok = m.Step(m.set) == SQLITE_DONE;
        sqlite3_reset(m.set);
        return ok;
    });
}

bool PreferenceStore::HasKey(std::string_view key) {
    return Run("read", [&]() -> bool {
        Impl& m = *_impl;
        if (!m.has) return false;
        BindKey(m.has, key);
        bool found = m.Step(m.has) == SQLITE_ROW;
        sqlite3_reset(m.has);
        return found;
    });
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    return Run("delete", [&]() -> bool {
        Impl& m = *_impl;
        if (!m.del) return false;
        BindKey(m.del, key);
        bool ok = m.Step(m.del) == SQLITE_DONE;
        sqlite3_reset(m.del);
        return ok;
    });
}

bool PreferenceStore::DeleteAll() {
    return Run("delete", [&]() -> bool {
        Impl& m = *_impl;
        if (!m.delAll) return false;
        bool ok = m.Step(m.delAll) == SQLITE_DONE;
        sqlite3_reset(m.delAll);
        return ok;
    });
}

std::vector<std::string> PreferenceStore::Keys() {
    return Run("read", [&]() -> std::vector<std::string> {
        Impl& m = *_impl;
        std::vector<std::string> out;
        if (!m.keys) return out;
        while (m.Step(m.keys) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(m.keys, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(m.keys, 0)));
        sqlite3_reset(m.keys);
        return out;
    });
}

}  // namespace engine
