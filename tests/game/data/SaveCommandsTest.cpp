/*
 * Checks the commands that show, set and reset the save from text input. Each command returns an
 * exit code, an output and an error text; Set judges the value by the kind of its key before
 * storing it, and Show prints the values as JSON. The tests write through a command or Data and
 * then read back through Data, PlayerPrefs or Show, so a command that reports one thing and stores
 * another is caught.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/Data.h"
#include "game/data/SaveCommands.h"
#include "tests/support/TempDataFolder.h"

using game::Data;
using game::SaveCommands;
using nlohmann::json;

namespace {

using SaveCommandsTest = testsupport::TempDataFolder;

json ShowJson(bool raw = false) {
    SaveCommands::Result r = SaveCommands::Show(raw);
    EXPECT_EQ(r.exitCode, 0);
    return json::parse(r.output);
}

TEST_F(SaveCommandsTest, ShowListsEveryValueWithDefaultsForAFreshSave) {
    json expected = {
        {"StoredCoinKey", 0},
        {"ClearCountKey", 0},
        {"NextLevelIndexKey", 0},
        {"CurrentLevelKey", ""},
        {"EnableVibrationKey", true},
        {"UnlockedHandSkinKey", {0}},
        {"CurrentHandSkinKey", 0},
        {"UnlockedBallSkinKey", {0}},
        {"CurrentBallSkinKey", 0},
        {"CurrentAbilityKey", 0},
        {"CurrentSkinGiftProgressKey", 0},
        {"NextHandSkinIndexInGiftProgressKey", 0},
        {"TotalXPKey", 0},
    };
    EXPECT_EQ(ShowJson(), expected);
    EXPECT_TRUE(engine::PlayerPrefs::Keys().empty());
}

TEST_F(SaveCommandsTest, SetStoresWellFormedValuesAndRefusesTheRest) {
    struct Case {
        const char* key;
        const char* value;
        bool raw;
        bool accepted;
    };
    // The checks after the loop rely on this table as a whole: the five accepted rows write five
    // different keys, and a refused row must leave the key it names untouched.
    const Case cases[] = {
        {"ClearCountKey", "12", false, true},
        {"TotalXPKey", "-2147483648", false, true},
        {"StoredCoinKey", "2147483648", false, false},  // past 32 bits
        {"StoredCoinKey", "12abc", false, false},
        {"StoredCoinKey", "", false, false},
        {"StoredCoinKey", "5", true, false},  // --raw is for the lists
        {"EnableVibrationKey", "false", false, true},
        {"EnableVibrationKey", "yes", false, false},
        {"CurrentLevelKey", "Stage-7", false, true},
        {"UnlockedHandSkinKey", "0, 4,2", false, true},
        {"UnlockedBallSkinKey", "1,,2", false, false},
        {"UnlockedBallSkinKey", "1;2", false, false},
        {"NoSuchKey", "1", false, false},
        {"ClearCountKey'; DELETE FROM prefs; --", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        SaveCommands::Result r = SaveCommands::Set(c.key, c.value, c.raw);
        EXPECT_EQ(r.exitCode, c.accepted ? 0 : 1);
        // In these rows the error text is empty exactly when the value is accepted; a raw list
        // text differs, as it may succeed with a warning.
        EXPECT_EQ(r.error.empty(), c.accepted) << r.error;
    }
    EXPECT_EQ(Data::GetClearCount(), 12);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(Data::GetTotalXP(), -2147483647 - 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Data::StoredCoinKey)) << "refused values write nothing";
    EXPECT_FALSE(Data::GetVibrationEnabled());
    EXPECT_EQ(Data::GetCurrentLevel(), "Stage-7");
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(Data::GetUnlockedBallSkins(), std::vector<int>{0});
    EXPECT_EQ(engine::PlayerPrefs::Keys().size(), 5u) << "only known keys are ever written";

    json shown = ShowJson();
    EXPECT_EQ(shown["ClearCountKey"], 12);
    EXPECT_EQ(shown["UnlockedHandSkinKey"], json({0, 4, 2}));
}

TEST_F(SaveCommandsTest, AnEmptyListValueStoresTheDefaultList) {
    for (const char* key : {"UnlockedHandSkinKey", "UnlockedBallSkinKey"}) {
        for (const char* value : {"", "  "}) {
            SCOPED_TRACE(std::string(key) + " = '" + value + "'");
            // Storing 4,5 first makes sure that the default seen below was written by the next
            // call and is not just the absence of a value.
            ASSERT_EQ(SaveCommands::Set(key, "4,5", false).exitCode, 0);
            SaveCommands::Result r = SaveCommands::Set(key, value, false);
            EXPECT_EQ(r.exitCode, 0) << r.error;
            EXPECT_EQ(Data::GetList(key), std::vector<int>{0});
            // An array of one 0 (json({0}) reads the 0 as a null pointer under clang).
            EXPECT_EQ(ShowJson()[key], json::array({0}));
        }
    }
}

TEST_F(SaveCommandsTest, RawListTextsAreStoredAsGivenAndADamagedOneIsReportedNotFatal) {
    const std::string good = Data::Serialize({3, 1});
    EXPECT_EQ(SaveCommands::Set("UnlockedBallSkinKey", good, true).exitCode, 0);
    EXPECT_EQ(Data::GetUnlockedBallSkins(), (std::vector<int>{3, 1}));

    SaveCommands::Result r = SaveCommands::Set("UnlockedHandSkinKey", "AAAA####", true);
    // A raw text that does not decode is still stored; the exit code stays 0 and the error text
    // only warns.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.error.find("does not decode"), std::string::npos);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Data::UnlockedHandSkinKey), "AAAA####");

    json shown = ShowJson();
    EXPECT_EQ(shown["UnlockedBallSkinKey"], json({3, 1}));
    // An intact list shows as an array, a damaged one as an object with the reason, the list that
    // is read in its place and the stored text.
    EXPECT_EQ(shown["UnlockedHandSkinKey"]["damaged"], "not Base64");
    EXPECT_EQ(shown["UnlockedHandSkinKey"]["readsAs"], json::array({0}));
    EXPECT_EQ(shown["UnlockedHandSkinKey"]["stored"], "AAAA####");

    json raw = ShowJson(true);
    EXPECT_EQ(raw["UnlockedHandSkinKey"], "AAAA####");
    EXPECT_EQ(raw["UnlockedBallSkinKey"], good);
}

TEST_F(SaveCommandsTest, ResetErasesEverything) {
    Data::SetClearCount(3);
    Data::AddUnlockedHandSkin(2);
    Data::SetVibrationEnabled(false);
    EXPECT_EQ(SaveCommands::Reset().exitCode, 0);
    EXPECT_TRUE(engine::PlayerPrefs::Keys().empty());
    // Vibration was stored as false, so true here can only be the default that returns once the
    // key is gone.
    EXPECT_EQ(ShowJson()["EnableVibrationKey"], true);
}

}  // namespace
