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

bool IsFailure(int rc) {
    int primary = rc & 0xff;
    return primary != SQLITE_OK && primary != SQLITE_ROW && primary != SQLITE_DONE;
}

// SQLite reads a name that starts with "file:" as a URI with options; an absolute path never
// does, so a folder name cannot change what is opened.
std::string FileName(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? "./" + path : absolute.string();
}

// The URI that opens `path` as a file nobody changes: read without the journal files, which a
// read-only folder cannot hold.
std::string ImmutableUri(const std::string& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : FileName(path)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri + "?immutable=1";
}

sqlite3* OpenMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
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
    bool Connect(const std::string& name, int flags) {
        Close();
        lastRc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (lastRc != SQLITE_OK) return false;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        return true;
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
    // Whether the open database reads as whole; a damaged one leaves a damage code in lastRc.
    bool QuickCheck() {
        sqlite3_stmt* check = nullptr;
        if (Prepare("PRAGMA quick_check", &check) != SQLITE_OK) return false;
        bool ok = Step(check) == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        int rc = lastRc;
        sqlite3_finalize(check);
        if (!ok) lastRc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
        return ok;
    }
    bool PrepareStatements() {
        if (Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)") !=
            SQLITE_OK)
            return false;
        // A table of another shape (not ours, or mangled) fails here and counts as damage.
        if (Prepare("SELECT value FROM prefs WHERE key = ?1", &get) != SQLITE_OK ||
            Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    &set) != SQLITE_OK ||
            Prepare("SELECT 1 FROM prefs WHERE key = ?1", &has) != SQLITE_OK ||
            Prepare("DELETE FROM prefs WHERE key = ?1", &del) != SQLITE_OK ||
            Prepare("DELETE FROM prefs", &delAll) != SQLITE_OK ||
            Prepare("SELECT key FROM prefs ORDER BY key", &keys) != SQLITE_OK) {
            if (lastRc == SQLITE_ERROR) lastRc = SQLITE_CORRUPT;
            return false;
        }
        return true;
    }
    std::string Message() const {
        return db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(lastRc);
    }
};

PreferenceStore::PreferenceStore(std::string path, NoticeHandler notice)
    : _path(std::move(path)), _notice(std::move(notice)), _impl(std::make_unique<Impl>()) {
    std::error_code ec;
    fs::path parent = fs::path(_path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (OpenFile()) return;
    const std::string why = _impl->Message();
    if (IsDamage(_impl->lastRc)) {
        Recover(why);
        return;
    }
    fs::file_status status = fs::status(_path, ec);
    if (fs::is_regular_file(status)) {
        // The file is there but takes no writes: play on with what it holds.
        if (ReadFileIntoMemory()) {
            KeepInMemory(_path + " can be read but not written (" + why + ")", true);
        } else if (IsDamage(_impl->lastRc) || (_impl->lastRc & 0xff) == SQLITE_ERROR) {
            Recover(_impl->Message());
        } else {
            KeepInMemory(_path + " cannot be read (" + _impl->Message() + ")", false);
        }
    } else if (fs::exists(status)) {
        Recover(why);  // something else is in the way (a folder of that name, say)
    } else {
        KeepInMemory(_path + " cannot be created (" + why + ")", false);
    }
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::OpenFile() {
    Impl& m = *_impl;
    m.inMemory = false;
    if (!m.Connect(FileName(_path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
    // A file without write permission opens read-only without a word; writes would fail later.
    if (sqlite3_db_readonly(m.db, "main") == 1) {
        m.lastRc = SQLITE_READONLY;
        return false;
    }
    // WAL lets one process read while another commits; FULL sync makes a returned write durable.
    if (m.Exec("PRAGMA journal_mode=WAL") != SQLITE_OK) return false;
    if (m.Exec("PRAGMA synchronous=FULL") != SQLITE_OK) return false;
    if (!m.QuickCheck()) return false;
    return m.PrepareStatements();
}

bool PreferenceStore::ReadFileIntoMemory() {
    Impl& m = *_impl;
    // Read-only first: it also reads what the journal files hold. Where they cannot be made
    // (a read-only folder), the file alone is read as one nobody changes.
    const std::pair<std::string, int> ways[] = {
        {FileName(_path), SQLITE_OPEN_READONLY},
        {ImmutableUri(_path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : ways) {
        if (m.Connect(name, flags) && m.QuickCheck()) return true;
        if (IsDamage(m.lastRc)) return false;
    }
    return false;
}

void PreferenceStore::KeepInMemory(const std::string& why, bool copyFile) {
    Impl& m = *_impl;
    if (m.inMemory) return;
    sqlite3* memory = OpenMemory();
    bool copied = false;
    if (memory && copyFile && m.db) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", m.db, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            copied = sqlite3_backup_finish(backup) == SQLITE_OK;
        }
        if (!copied) {
            Log::Error("preferences: " + _path + " could not be read into memory (" +
                       std::string(sqlite3_errmsg(memory)) + ")");
            sqlite3_close_v2(memory);  // nothing half copied
            memory = OpenMemory();
        }
    }
    m.Close();
    m.db = memory;
    m.inMemory = true;
    if (m.db && !m.PrepareStatements() && copied) {
        // The copied table has another shape: start this run's store empty.
        m.Close();
        m.db = OpenMemory();
        copied = false;
        if (m.db) m.PrepareStatements();
    }
    Log::Error("preferences: " + why + "; this run keeps its preferences in memory only");
    Notify("progress cannot be saved: " + why +
           (copied ? "; the game goes on with the stored progress, but nothing from this run will be kept"
                   : "; nothing from this run will be kept"));
}

void PreferenceStore::Recover(const std::string& why) {
    _impl->Close();
    std::error_code ec;
    if (!fs::exists(_path, ec)) {
        // Nothing to move aside: make the file again, or find that the folder is unusable.
        if (!OpenFile()) KeepInMemory(_path + " cannot be created (" + _impl->Message() + ")", false);
        return;
    }
    std::string aside;
    for (int n = 1;; ++n) {
        aside = _path + ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(_path, aside, ec);
    if (ec && fs::exists(_path)) {
        KeepInMemory(_path + " is damaged (" + why + ") and cannot be moved aside (" + ec.message() + ")",
                     false);
        return;
    }
    // The journal files belong to the damaged file; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(_path + suffix, ignored)) fs::rename(_path + suffix, aside + suffix, ignored);
    }
    _movedAside = aside;
    Log::Error("preferences: " + _path + " was damaged (" + why + "); moved it to " + aside +
               " and started a fresh one");
    Notify("the stored progress in " + _path + " was damaged and could not be read; it was moved to " +
           aside + " and play starts again from the beginning");
    if (!OpenFile()) KeepInMemory(_path + " cannot be created (" + _impl->Message() + ")", false);
}

void PreferenceStore::Notify(const std::string& text) {
    if (_notice) _notice(text);
}

bool PreferenceStore::IsSaving() const {
    return !_impl->inMemory;
}

template <class F>
auto PreferenceStore::Run(const char* what, F&& fn) -> decltype(fn()) {
    auto result = fn();
    if (IsDamage(_impl->lastRc) && !_impl->inMemory) {
        Recover(_impl->Message());
        result = fn();
    }
    if (IsFailure(_impl->lastRc))
        Log::Error(std::string("preferences: ") + what + " failed: " + _impl->Message());
    return result;
}

template <class F>
bool PreferenceStore::Write(const char* what, F&& fn) {
    bool ok = Run(what, fn);
    if (_impl->inMemory) return false;  // kept for this run only
    if (ok) return true;
    int primary = _impl->lastRc & 0xff;
    // Another connection held the file for too long: the next write tries the file again.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return false;
    // Anything else (a full disk, a file made read-only) will fail again: go on in memory so
    // that the run stays consistent with itself.
    KeepInMemory("writing to " + _path + " failed (" + _impl->Message() + ")", true);
    fn();
    return false;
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
    return Write("write", [&]() -> bool {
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
    return Write("write", [&]() -> bool {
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
    return Write("delete", [&]() -> bool {
        Impl& m = *_impl;
        if (!m.del) return false;
        BindKey(m.del, key);
        bool ok = m.Step(m.del) == SQLITE_DONE;
        sqlite3_reset(m.del);
        return ok;
    });
}

bool PreferenceStore::DeleteAll() {
    return Write("delete", [&]() -> bool {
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
