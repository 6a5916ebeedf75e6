#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Application.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "catchback-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        std::error_code ec;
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
        PreferenceStore store(DbPath());
        EXPECT_EQ(store.GetInt("Missing", 7), 7);
        EXPECT_EQ(store.GetString("Missing", "dflt"), "dflt");
        EXPECT_FALSE(store.HasKey("Missing"));

        EXPECT_TRUE(store.SetInt("Count", 3));
        EXPECT_TRUE(store.SetInt("Count", -2147483647 - 1));
        EXPECT_TRUE(store.SetString("Name", "Stage-1"));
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
    EXPECT_EQ(again.GetString("Empty", "dflt"), "");
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"Count", "Empty", "Name", "Quote"}));

    EXPECT_TRUE(again.DeleteKey("Name"));
    EXPECT_TRUE(again.DeleteKey("NeverThere"));
    EXPECT_FALSE(again.HasKey("Name"));
    EXPECT_TRUE(again.DeleteAll());
    EXPECT_TRUE(again.Keys().empty());
    EXPECT_EQ(again.GetInt("Count", 9), 9);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PrefsTest, EveryWriteIsVisibleToAnotherConnectionAsSoonAsItReturns) {
    PreferenceStore writer(DbPath());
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
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        {
            PreferenceStore store(DbPath());
            for (int i = 0; i < WRITES; ++i) {
                failures += !store.SetInt("Shared", 1000 + i);
                failures += !store.SetString("Child" + std::to_string(i), "c");
                failures += store.GetInt("Shared", -1) < 0;
            }
        }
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
    EXPECT_TRUE(shared == 1000 + WRITES - 1 || shared == 2000 + WRITES - 1) << shared;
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
        for (auto& e : fs::directory_iterator(_dir))
            fs::remove(e.path(), ec);
        {
            PreferenceStore store(DbPath());
            for (int i = 0; i < 50; ++i)
                store.SetString("Key" + std::to_string(i), std::string(80, 'x'));
        }
        c.damage(DbPath());
        std::string damagedBytes = ReadFile(DbPath());

        testsupport::LogCapture log;
        PreferenceStore store(DbPath());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("damaged"));
        ASSERT_FALSE(store.MovedAsidePath().empty());
        EXPECT_EQ(ReadFile(store.MovedAsidePath()), damagedBytes)
            << "the damaged file is kept for inspection";
        EXPECT_EQ(store.GetInt("Key1", -1), -1);
        EXPECT_TRUE(store.SetInt("Fresh", 1));
        PreferenceStore reopened(DbPath());
        EXPECT_EQ(reopened.GetInt("Fresh"), 1);
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
    }
}

TEST_F(PrefsTest, AFolderThatCannotHoldTheFileStillGivesAWorkingStore) {
    std::ofstream(_dir / "file") << "x";
    testsupport::LogCapture log;
    PreferenceStore store((_dir / "file" / "prefs.db").string());
    EXPECT_GE(log.ErrorCount(), 1);
    EXPECT_TRUE(store.SetInt("A", 4));
    EXPECT_EQ(store.GetInt("A"), 4);
}

TEST_F(PrefsTest, PlayerPrefsUsesTheCurrentDataFolder) {
    engine::Application::SetPersistentDataPath((_dir / "one").string());
    engine::PlayerPrefs::SetInt("K", 1);
    engine::Application::SetPersistentDataPath((_dir / "two").string());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("K"));
    engine::PlayerPrefs::SetInt("K", 2);
    EXPECT_TRUE(fs::exists(_dir / "one" / engine::PlayerPrefs::FILE_NAME));
    engine::Application::SetPersistentDataPath((_dir / "one").string());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("K"), 1);
}

}  // namespace
