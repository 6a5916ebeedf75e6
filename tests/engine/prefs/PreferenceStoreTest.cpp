/*
 * Checks that saved preferences survive whatever can happen to their SQLite file, and that the
 * player is told when they cannot be saved. Each test works in its own temporary folder and
 * usually writes through one PreferenceStore, then opens another on the same path to see what
 * really reached the disk. Cases that need limits, another user or another current folder run in a
 * child process, which sends back a string to compare. The last tests go through PlayerPrefs,
 * whose handlers and data path are shared by the whole process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Application.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so the pattern must be a
        // writable string and afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "catchback-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        // PlayerPrefs keeps its store between tests, so it is closed before the file is deleted
        // from under it.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        // A test may have left the folder read-only, which would stop its contents from being
        // deleted. The error code keeps a failure here from throwing.
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
    }
    std::string DbPath() const { return (_dir / "prefs.db").string(); }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path _dir;
};

TEST_F(PrefsTest, ValuesRoundTripAndAbsentOrMistypedKeysReadAsDefaults) {
    testsupport::LogCapture log;
    {
        // The inner scope ends the first connection, so the values read further down can only come
        // from the file.
        PreferenceStore store(DbPath());
        EXPECT_EQ(store.GetInt("Missing", 7), 7);
        EXPECT_EQ(store.GetString("Missing", "dflt"), "dflt");
        EXPECT_FALSE(store.HasKey("Missing"));

        EXPECT_TRUE(store.SetInt("Count", 3));
        // The lowest int, written this way because 2147483648 does not fit an int before the minus
        // sign is applied. It also replaces the 3 stored just before.
        EXPECT_TRUE(store.SetInt("Count", -2147483647 - 1));
        EXPECT_TRUE(store.SetString("Name", "Stage-1"));
        // Quotes and SQL text must come back unchanged, which shows that the value is stored as
        // data and not run as part of a statement.
        EXPECT_TRUE(store.SetString("Quote", "it's \"x\"; DROP TABLE prefs; --"));
        EXPECT_TRUE(store.SetString("Empty", ""));

        // A key holds one kind of value; reading it as the other kind gives the default.
        EXPECT_EQ(store.GetInt("Name", 5), 5);
        EXPECT_EQ(store.GetString("Count", "none"), "none");
        EXPECT_TRUE(store.HasKey("Empty"));
    }
    // A new connection (a later run) reads what the first one wrote.
    PreferenceStore again(DbPath());
    EXPECT_EQ(again.GetInt("Count"), -2147483647 - 1);
    EXPECT_EQ(again.GetString("Name"), "Stage-1");
    EXPECT_EQ(again.GetString("Quote"), "it's \"x\"; DROP TABLE prefs; --");
    // A stored empty string is a value and must not be mistaken for an absent key, which would
    // give the default.
    EXPECT_EQ(again.GetString("Empty", "dflt"), "");
    // Keys come back sorted, not in the order they were written.
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"Count", "Empty", "Name", "Quote"}));

    EXPECT_TRUE(again.DeleteKey("Name"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(again.DeleteKey("NeverThere"));
    EXPECT_FALSE(again.HasKey("Name"));
    EXPECT_TRUE(again.DeleteAll());
    EXPECT_TRUE(again.Keys().empty());
    EXPECT_EQ(again.GetInt("Count", 9), 9);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PrefsTest, EveryWriteIsVisibleToAnotherConnectionAsSoonAsItReturns) {
    PreferenceStore writer(DbPath());
    // Opened before any write and kept open, so a reader that cached values would return an old
    // number.
    PreferenceStore reader(DbPath());
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(writer.SetInt("Step", i));
        ASSERT_EQ(reader.GetInt("Step", -1), i);
    }
    writer.SetString("Level", "Stage-Bonus2");
    EXPECT_EQ(reader.GetString("Level"), "Stage-Bonus2");
    writer.DeleteAll();
    EXPECT_FALSE(reader.HasKey("Level"));
}

// Writes from two processes at once: the file stays whole, and every committed write is there.
TEST_F(PrefsTest, TwoProcessesWritingTheSameKeysLeaveAWholeFile) {
    constexpr int WRITES = 150;
    { PreferenceStore create(DbPath()); }
    // The store that created the file is already closed here. An SQLite connection must not be
    // carried across a fork, so each process opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        {
            PreferenceStore store(DbPath());
            for (int i = 0; i < WRITES; ++i) {
                // Failures are counted because a failed expectation inside the child would not
                // reach the parent's results; only the exit status does.
                failures += !store.SetInt("Shared", 1000 + i);
                failures += !store.SetString("Child" + std::to_string(i), "c");
                failures += store.GetInt("Shared", -1) < 0;
            }
        }
        // _exit skips destructors and the rest of the test run, so the child never reaches
        // TearDown and cannot delete the folder the parent is using. The store sits in an inner
        // scope so that it closes first.
        _exit(failures == 0 ? 0 : 1);
    }
    testsupport::LogCapture log;
    {
        PreferenceStore store(DbPath());
        for (int i = 0; i < WRITES; ++i) {
            EXPECT_TRUE(store.SetInt("Shared", 2000 + i));
            EXPECT_TRUE(store.SetString("Parent" + std::to_string(i), "p"));
            EXPECT_GE(store.GetInt("Shared", -1), 0);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's writes failed";

    PreferenceStore check(DbPath());
    EXPECT_TRUE(check.MovedAsidePath().empty());
    int shared = check.GetInt("Shared", -1);
    // Either process may have written last, so the final value is 1149 or 2149. Anything else
    // would be a lost or mixed write.
    EXPECT_TRUE(shared == 1000 + WRITES - 1 || shared == 2000 + WRITES - 1) << shared;
    // One shared key plus 150 from each process makes 301.
    EXPECT_EQ(check.Keys().size(), 1u + 2u * WRITES);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndReplacedWithAnErrorLogged) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "this is not an SQLite file at all";
         }},
        {"pages overwritten",
         [](const std::string& p) {
             // Keep the 100-byte header, scribble over the schema page and the rest.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(100);
             for (int i = 0; i < 3000; ++i)
                 f.put(static_cast<char>(0xA5 ^ i));
         }},
        {"truncated", [](const std::string& p) { fs::resize_file(p, 4096); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Empties the folder so that a file moved aside in the previous case cannot affect this
        // one.
        for (auto& e : fs::directory_iterator(_dir))
            fs::remove(e.path(), ec);
        {
            PreferenceStore store(DbPath());
            // The values take 50 * 80 = 4000 bytes and the keys 240 more, so the file is longer
            // than the 4096 bytes that the truncated case keeps.
            for (int i = 0; i < 50; ++i)
                store.SetString("Key" + std::to_string(i), std::string(80, 'x'));
        }
        c.damage(DbPath());
        // Read before the store is opened again, because opening moves the file away; the copy set
        // aside must match these bytes.
        std::string damagedBytes = ReadFile(DbPath());

        testsupport::LogCapture log;
        std::vector<std::string> notices;
        PreferenceStore store(DbPath(), [&](const std::string& text) { notices.push_back(text); });
        // The damage is found while the store is being constructed, before any value is asked for.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("damaged"));
        ASSERT_FALSE(store.MovedAsidePath().empty());
        ASSERT_EQ(notices.size(), 1u) << "the player is told the progress was reset";
        EXPECT_NE(notices[0].find(store.MovedAsidePath()), std::string::npos) << notices[0];
        EXPECT_TRUE(store.IsSaving());
        EXPECT_EQ(ReadFile(store.MovedAsidePath()), damagedBytes)
            << "the damaged file is kept for inspection";
        EXPECT_EQ(store.GetInt("Key1", -1), -1);
        EXPECT_TRUE(store.SetInt("Fresh", 1));
        PreferenceStore reopened(DbPath());
        EXPECT_EQ(reopened.GetInt("Fresh"), 1);
        // The replacement is a sound database, so opening it again moves nothing.
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
    }
}

TEST_F(PrefsTest, AFolderThatCannotHoldTheFileGivesAStoreForThisRunThatSaysItSavesNothing) {
    std::ofstream(_dir / "file") << "x";
    testsupport::LogCapture log;
    std::vector<std::string> notices;
    // The path runs through a regular file, so the folder it names cannot exist or be created.
    PreferenceStore store((_dir / "file" / "prefs.db").string(),
                          [&](const std::string& text) { notices.push_back(text); });
    EXPECT_GE(log.ErrorCount(), 1);
    EXPECT_FALSE(store.IsSaving());
    EXPECT_FALSE(store.SetInt("A", 4)) << "a value kept in memory only is not a successful write";
    EXPECT_FALSE(store.SetString("B", "b"));
    EXPECT_FALSE(store.DeleteKey("B"));
    EXPECT_EQ(store.GetInt("A"), 4) << "the run still sees its own values";
    // Several calls failed above, yet the player is told only once.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("cannot be saved"), std::string::npos) << notices[0];
}

// What a store in a child process saw: the stored value, whether a change of it was saved and
// is seen afterwards, whether the store says it saves, and the notices for the player.
std::string Observe(PreferenceStore& store, const std::vector<std::string>& notices) {
    // The string is built step by step because the order counts: the old value is read first, then
    // changed, then read again. Booleans print as 0 or 1.
    std::string seen = "before=" + std::to_string(store.GetInt("Clears", -1));
    seen += " saved=" + std::to_string(store.SetInt("Clears", 43));
    seen += " after=" + std::to_string(store.GetInt("Clears", -1));
    seen += " saving=" + std::to_string(store.IsSaving());
    seen += " notices=" + std::to_string(notices.size());
    // A notice with the expected words adds nothing. Any other is added in brackets, so the
    // comparison fails and shows its text.
    for (const std::string& n : notices)
        seen += n.find("cannot be saved") == std::string::npos ? " [" + n + "]" : "";
    return seen;
}

TEST_F(PrefsTest, AStoreThatCanBeReadButNotWrittenIsReadAndSaysNothingIsSaved) {
    struct Case {
        const char* name;
        fs::perms folder, file;
        // A negative value sets no limit and has the child run without privileges instead, since
        // file permissions do not stop root.
        long long fileSizeLimit;
    };
    // In octal these are 0644 for rw, 0777 for folderRw, 0444 for readOnly and 0555 for
    // folderReadOnly.
    const fs::perms rw =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const fs::perms folderRw = rw | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_write | fs::perms::others_write;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms folderReadOnly =
        readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Each case blocks writing in one way only. In the first, the file itself is writable by
    // others, so the folder alone is the obstacle; in the last, the permissions stay open and only
    // the file size is limited.
    const Case cases[] = {
        {"read-only folder", folderReadOnly, rw | fs::perms::others_write, -1},
        {"read-only file", folderRw, readOnly, -1},
        {"full disk", folderRw, rw, 16 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that was skipped leaves its permissions in place, so they are opened up before
        // the folder is cleared.
        fs::permissions(_dir, folderRw);
        for (auto& e : fs::directory_iterator(_dir))
            fs::remove(e.path());
        {
            PreferenceStore store(DbPath());
            ASSERT_TRUE(store.SetInt("Clears", 42));
        }
        fs::permissions(DbPath(), c.file);
        fs::permissions(_dir, c.folder);
        testsupport::ChildConditions conditions;
        conditions.fileSizeLimit = c.fileSizeLimit;
        if (c.fileSizeLimit < 0) {
            conditions.unprivileged = true;
            // Tries the thing that should refuse the write: the folder in the first case, the file
            // in the second. If the refusal cannot be produced, the case is left out with a
            // printed note, and the loop goes on to the others.
            if (!testsupport::WritesAreRefused(c.folder == folderReadOnly ? _dir : fs::path(DbPath()))) {
                std::printf("[  SKIPPED ] %s: running as root and cannot run a child as another user\n",
                            c.name);
                continue;
            }
        }
        std::string seen = testsupport::RunInChild(conditions, [&] {
            std::vector<std::string> notices;
            PreferenceStore store(DbPath(), [&](const std::string& text) { notices.push_back(text); });
            return Observe(store, notices);
        });
        // The child reads 42 from the file, fails to save 43, still sees 43 from memory, and gives
        // one notice with the expected words.
        EXPECT_EQ(seen, "before=42 saved=0 after=43 saving=0 notices=1");

        // Opens the permissions again so that this process can look at the file as a later run
        // would.
        fs::permissions(_dir, folderRw);
        fs::permissions(DbPath(), rw);
        PreferenceStore later(DbPath());
        EXPECT_EQ(later.GetInt("Clears"), 42) << "the file was left as it was";
        EXPECT_FALSE(fs::exists(DbPath() + ".damaged-1")) << "a good file is never moved aside";
    }
}

TEST_F(PrefsTest, AWriteThatFailsDuringARunIsReportedOnceAndTheRunGoesOnInMemory) {
    std::string seen = testsupport::RunInChild({}, [&] {
        std::vector<std::string> notices;
        PreferenceStore store(DbPath(), [&](const std::string& text) { notices.push_back(text); });
        // This write succeeds while the disk still has room, so 42 is what the file must hold
        // afterwards.
        std::string result = "first=" + std::to_string(store.SetInt("Clears", 42));
        testsupport::ChildConditions full;
        full.fileSizeLimit = 0;  // from here on the disk takes nothing
        testsupport::ApplyChildConditions(full);
        result += " " + Observe(store, notices);
        result += " again=" + std::to_string(store.SetString("Level", "Stage-3"));
        result += " level=" + store.GetString("Level");
        result += " notices=" + std::to_string(notices.size());
        return result;
    });
    // The second failed write adds no notice, so the count is 1 both times, and Level can be read
    // only from memory.
    EXPECT_EQ(seen, "first=1 before=42 saved=0 after=43 saving=0 notices=1 again=0 level=Stage-3 notices=1");
    PreferenceStore later(DbPath());
    EXPECT_EQ(later.GetInt("Clears"), 42);
    EXPECT_FALSE(later.HasKey("Level"));
}

TEST_F(PrefsTest, AFileNameThatLooksLikeAUriIsStillAFileName) {
    // The data folder comes from the command line; relative names are opened from the
    // current folder, which the child changes.
    const std::string name = "file:prefs.db?mode=memory";
    std::string seen = testsupport::RunInChild({}, [&] {
        // The current folder belongs to the whole process, so it is changed in the child and the
        // parent's stays as it was.
        if (::chdir(_dir.c_str()) != 0) return std::string("no chdir");
        PreferenceStore store(name);
        return "saved=" + std::to_string(store.SetInt("Clears", 5));
    });
    EXPECT_EQ(seen, "saved=1");
    ASSERT_TRUE(fs::exists(_dir / name));
    PreferenceStore again((_dir / name).string());
    EXPECT_EQ(again.GetInt("Clears"), 5);
}

TEST_F(PrefsTest, PlayerPrefsHandsTheStoreNoticesToItsHandler) {
    std::vector<std::string> notices;
    engine::PlayerPrefs::SetNoticeHandler([&](const std::string& text) { notices.push_back(text); });
    std::ofstream(_dir / "file") << "x";
    // The data folder is really a regular file, so no store can be made inside it.
    engine::Application::SetPersistentDataPath((_dir / "file").string());
    EXPECT_FALSE(engine::PlayerPrefs::SetInt("K", 1));
    EXPECT_FALSE(engine::PlayerPrefs::SetInt("K", 2));
    // The handler refers to the local notices vector, so it is removed before that goes out of
    // scope.
    engine::PlayerPrefs::SetNoticeHandler({});
    EXPECT_EQ(notices.size(), 1u);
}

// The browser build copies the data folder to its storage on this call, so it must come after
// every write that reached the file and never for one that did not.
TEST_F(PrefsTest, PlayerPrefsCallsTheCommitHandlerOnlyAfterWritesThatReachedTheFile) {
    int commits = 0;
    engine::PlayerPrefs::SetCommitHandler([&] { ++commits; });
    // This folder does not exist yet; the first write has to create it.
    engine::Application::SetPersistentDataPath((_dir / "saves").string());
    EXPECT_TRUE(engine::PlayerPrefs::SetInt("K", 1));
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(engine::PlayerPrefs::SetString("S", "x"));
    EXPECT_TRUE(engine::PlayerPrefs::DeleteKey("K"));
    EXPECT_TRUE(engine::PlayerPrefs::DeleteAll());
    // One call for each of the four writes: SetInt, SetString, DeleteKey and DeleteAll.
    EXPECT_EQ(commits, 4);
    engine::PlayerPrefs::GetInt("K");
    engine::PlayerPrefs::Keys();
    EXPECT_EQ(commits, 4) << "reads commit nothing";

    std::ofstream(_dir / "file") << "x";  // no store can be made here: nothing reaches a file
    engine::Application::SetPersistentDataPath((_dir / "file").string());
    // Swallows the notice that the failing writes below give rise to.
    engine::PlayerPrefs::SetNoticeHandler([](const std::string&) {});
    EXPECT_FALSE(engine::PlayerPrefs::SetInt("K", 2));
    EXPECT_FALSE(engine::PlayerPrefs::DeleteAll());
    engine::PlayerPrefs::SetNoticeHandler({});
    // The handler counts into a local variable, so it must be gone before the test returns.
    engine::PlayerPrefs::SetCommitHandler({});
    EXPECT_EQ(commits, 4);
}

TEST_F(PrefsTest, PlayerPrefsUsesTheCurrentDataFolder) {
    engine::Application::SetPersistentDataPath((_dir / "one").string());
    engine::PlayerPrefs::SetInt("K", 1);
    // A changed path takes effect at the next call, without Close(), and the new folder starts
    // with no keys.
    engine::Application::SetPersistentDataPath((_dir / "two").string());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("K"));
    engine::PlayerPrefs::SetInt("K", 2);
    EXPECT_TRUE(fs::exists(_dir / "one" / engine::PlayerPrefs::FILE_NAME));
    engine::Application::SetPersistentDataPath((_dir / "one").string());
    // Back in the first folder the value is still 1, so the 2 went only to the second.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("K"), 1);
}

}  // namespace
