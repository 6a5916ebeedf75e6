/*
 * Checks the player's saved values as Data reads and writes them through PlayerPrefs. Each test
 * works in the temporary folder of its fixture and expects to start from an empty store. Values
 * are written through Data and checked in the store, or put into the store directly and read back
 * through Data, so both directions are pinned. The skin lists are kept as encoded text, of which
 * only the resulting lists matter here.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/Data.h"
#include "game/data/LevelNumber.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

using engine::PlayerPrefs;
using game::Data;

namespace {

using DataTest = testsupport::TempDataFolder;

TEST_F(DataTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(Data::GetStoredCoin(), 0);
    EXPECT_EQ(Data::GetClearCount(), 0);
    EXPECT_EQ(Data::GetNextLevelIndex(), 0);
    EXPECT_EQ(Data::GetCurrentLevel(), "");
    EXPECT_TRUE(Data::GetVibrationEnabled());
    EXPECT_EQ(Data::GetCurrentHandSkin(), 0);
    EXPECT_EQ(Data::GetCurrentBallSkin(), 0);
    EXPECT_EQ(Data::GetCurrentAbility(), 0);
    // With no stored text a list reads as [0], not as empty, so skin 0 counts as unlocked from the
    // start.
    EXPECT_EQ(Data::GetUnlockedHandSkins(), std::vector<int>{0});
    EXPECT_EQ(Data::GetUnlockedBallSkins(), std::vector<int>{0});
    EXPECT_EQ(Data::GetCurrentSkinGiftProgress(), 0);
    EXPECT_EQ(Data::GetNextHandSkinIndexInGiftProgress(), 0);
    EXPECT_EQ(Data::GetTotalXP(), 0);
    EXPECT_TRUE(PlayerPrefs::Keys().empty()) << "reading must not store anything";
}

TEST_F(DataTest, EachValueLivesUnderTheKeyNamedAfterItsField) {
    struct Case {
        void (*set)(int);
        int (*get)();
        std::string_view key;
    };
    // The keys are spelled out here instead of taken from Data's constants, so a changed key text
    // fails the test; under a new key, values saved earlier would no longer be found.
    const Case cases[] = {
        {Data::SetStoredCoin, Data::GetStoredCoin, "StoredCoinKey"},
        {Data::SetClearCount, Data::GetClearCount, "ClearCountKey"},
        {Data::SetNextLevelIndex, Data::GetNextLevelIndex, "NextLevelIndexKey"},
        {Data::SetCurrentHandSkin, Data::GetCurrentHandSkin, "CurrentHandSkinKey"},
        {Data::SetCurrentBallSkin, Data::GetCurrentBallSkin, "CurrentBallSkinKey"},
        {Data::SetCurrentAbility, Data::GetCurrentAbility, "CurrentAbilityKey"},
        {Data::SetCurrentSkinGiftProgress, Data::GetCurrentSkinGiftProgress, "CurrentSkinGiftProgressKey"},
        {Data::SetNextHandSkinIndexInGiftProgress, Data::GetNextHandSkinIndexInGiftProgress,
         "NextHandSkinIndexInGiftProgressKey"},
        {Data::SetTotalXP, Data::GetTotalXP, "TotalXPKey"},
    };
    // The value rises by one per row, so the first row writes 11 and then 111, the second 12 and
    // then 112. A getter that read another row's key would find the wrong number.
    int value = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(value);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), value);
        PlayerPrefs::SetInt(c.key, value + 100);
        EXPECT_EQ(c.get(), value + 100) << "read from the store on every call";
        ++value;
    }
    Data::SetCurrentLevel("Stage-Bonus3");
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevelKey"), "Stage-Bonus3");
    Data::SetCurrentLevel("");
    EXPECT_EQ(Data::GetCurrentLevel(), "");
}

TEST_F(DataTest, CountersMoveByOneAndOnlyTheDecrementsStopAtZero) {
    Data::DecrementClearCount();
    Data::DecrementNextLevelIndex();
    EXPECT_EQ(Data::GetClearCount(), 0);
    EXPECT_EQ(Data::GetNextLevelIndex(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(Data::ClearCountKey)) << "a decrement at 0 writes nothing";

    for (int i = 0; i < 3; ++i) {
        Data::IncrementClearCount();
        Data::IncrementNextLevelIndex();
    }
    Data::DecrementClearCount();
    EXPECT_EQ(Data::GetClearCount(), 2);
    EXPECT_EQ(Data::GetNextLevelIndex(), 3);

    Data::SetNextLevelIndex(1000);
    Data::IncrementNextLevelIndex();
    EXPECT_EQ(Data::GetNextLevelIndex(), 1001) << "no upper bound here";
    // A stored negative stays as it is: the decrement does nothing at or below zero and does not
    // pull the value up to 0.
    Data::SetClearCount(-3);
    Data::DecrementClearCount();
    EXPECT_EQ(Data::GetClearCount(), -3);
}

TEST_F(DataTest, TheIncrementsStopAtTheLargestInteger) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        void (*set)(int);
        void (*increment)();
        int (*get)();
        const char* name;
    };
    const Case cases[] = {
        {Data::SetClearCount, Data::IncrementClearCount, Data::GetClearCount, "clear count"},
        {Data::SetNextLevelIndex, Data::IncrementNextLevelIndex, Data::GetNextLevelIndex, "next level index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting one below the limit, the first increment reaches it and the second must leave
        // it there, since adding one to the largest int is undefined behaviour.
        c.set(MAX - 1);
        c.increment();
        EXPECT_EQ(c.get(), MAX);
        c.increment();
        EXPECT_EQ(c.get(), MAX);
    }
    EXPECT_EQ(game::LevelNumber::Next(MAX - 1), MAX);
    EXPECT_EQ(game::LevelNumber::Next(MAX), MAX);
    EXPECT_EQ(game::LevelNumber::Next(-1), 0);
}

TEST_F(DataTest, VibrationIsOnOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool reads;
    };
    // Exactly 1 reads as on, whereas a plain conversion to bool would also turn 2 and -1 into
    // true. The numbers go straight into the store because the setter takes a bool and cannot
    // produce them.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        PlayerPrefs::SetInt(Data::EnableVibrationKey, c.stored);
        EXPECT_EQ(Data::GetVibrationEnabled(), c.reads) << c.stored;
    }
    Data::SetVibrationEnabled(true);
    EXPECT_EQ(PlayerPrefs::GetInt(Data::EnableVibrationKey), 1);
    Data::SetVibrationEnabled(false);
    EXPECT_EQ(PlayerPrefs::GetInt(Data::EnableVibrationKey), 0);
    EXPECT_FALSE(Data::GetVibrationEnabled());
}

TEST_F(DataTest, AddingToAnUnlockedListKeepsEachIndexOnceAtItsFirstPlace) {
    Data::AddUnlockedHandSkin(3);
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, 3}));
    Data::AddUnlockedHandSkin(3);
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, 3}));
    Data::AddUnlockedHandSkin(1);
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, 3, 1}));

    // Duplicates already in the stored text go in the same step.
    Data::SetUnlockedBallSkins({2, 2, 0, 2});
    EXPECT_EQ(Data::GetUnlockedBallSkins(), (std::vector<int>{2, 2, 0, 2}));
    Data::AddUnlockedBallSkin(5);
    // From [2, 2, 0, 2] the repeats of 2 are dropped and 5 is appended, giving [2, 0, 5]; the
    // setter alone had kept them.
    EXPECT_EQ(Data::GetUnlockedBallSkins(), (std::vector<int>{2, 0, 5}));
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, 3, 1})) << "the two lists are separate";

    Data::SetUnlockedHandSkins({});
    EXPECT_TRUE(Data::GetUnlockedHandSkins().empty()) << "a stored empty list is not the default";
}

TEST_F(DataTest, AnUnreadableStoredListReadsAsTheDefaultUntilTheNextWrite) {
    const std::string bad = "definitely not a list!";
    PlayerPrefs::SetString(Data::UnlockedHandSkinKey, bad);
    testsupport::LogCapture log;
    EXPECT_EQ(Data::GetUnlockedHandSkins(), std::vector<int>{0});
    EXPECT_EQ(Data::GetUnlockedHandSkins(), std::vector<int>{0});
    // Nothing is remembered from a failed read, so two reads of the same text make two errors.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("UnlockedHandSkinKey"));
    EXPECT_EQ(PlayerPrefs::GetString(Data::UnlockedHandSkinKey), bad)
        << "reading leaves the text for inspection";

    Data::AddUnlockedHandSkin(6);
    EXPECT_EQ(Data::GetUnlockedHandSkins(), (std::vector<int>{0, 6}));
    // Deserialize reports bad text by throwing, while the getter above turns the same text into
    // the default list and a log entry.
    EXPECT_THROW(Data::Deserialize(bad), std::invalid_argument);
}

}  // namespace
