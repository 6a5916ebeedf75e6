#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The player's stored progress: typed getters and setters over the preference store. Every
/// value is read from the store on every call and written through on every change; nothing is
/// kept in memory. Absent values read as their defaults.
class Data {
  public:
    static constexpr std::string_view StoredCoinKey = "StoredCoinKey";
    static constexpr std::string_view ClearCountKey = "ClearCountKey";
    static constexpr std::string_view NextLevelIndexKey = "NextLevelIndexKey";
    static constexpr std::string_view CurrentLevelKey = "CurrentLevelKey";
    static constexpr std::string_view EnableVibrationKey = "EnableVibrationKey";
    static constexpr std::string_view UnlockedHandSkinKey = "UnlockedHandSkinKey";
    static constexpr std::string_view CurrentHandSkinKey = "CurrentHandSkinKey";
    static constexpr std::string_view UnlockedBallSkinKey = "UnlockedBallSkinKey";
    static constexpr std::string_view CurrentBallSkinKey = "CurrentBallSkinKey";
    static constexpr std::string_view CurrentAbilityKey = "CurrentAbilityKey";
    static constexpr std::string_view CurrentSkinGiftProgressKey = "CurrentSkinGiftProgressKey";
    static constexpr std::string_view NextHandSkinIndexInGiftProgressKey =
        "NextHandSkinIndexInGiftProgressKey";
    static constexpr std::string_view TotalXPKey = "TotalXPKey";

    /// Coins owned.
    static int GetStoredCoin();
    static void SetStoredCoin(int value);
    /// Levels cleared; the level number shown is this + 1 (LevelNumber::ForClearCount).
    static int GetClearCount();
    static void SetClearCount(int value);
    /// Stores one more, but never goes past the largest int.
    static void IncrementClearCount();
    /// Stores one less, but never goes below 0.
    static void DecrementClearCount();
    /// Scene name of the level being played; "" when a new one is to be picked.
    static std::string GetCurrentLevel();
    static void SetCurrentLevel(std::string_view levelName);
    /// Index into the level list of the level to play next (no bound here below the largest int).
    static int GetNextLevelIndex();
    static void SetNextLevelIndex(int value);
    /// Stores one more, but never goes past the largest int.
    static void IncrementNextLevelIndex();
    /// Stores one less, but never goes below 0.
    static void DecrementNextLevelIndex();
    /// Haptics switch: true when nothing is stored, and only when the stored integer is 1.
    static bool GetVibrationEnabled();
    static void SetVibrationEnabled(bool enabled);

    /// Unlocked hand skins; [0] when nothing is stored, and (with an error logged) when the
    /// stored text cannot be read; that text stays until the next write.
    static std::vector<int> GetUnlockedHandSkins();
    static void SetUnlockedHandSkins(const std::vector<int>& skins);
    /// Appends a skin index, keeping each index once at its first position.
    static void AddUnlockedHandSkin(int skinIndex);
    /// Hand skin in use.
    static int GetCurrentHandSkin();
    static void SetCurrentHandSkin(int value);
    /// Unlocked ball skins, as for the hand skins.
    static std::vector<int> GetUnlockedBallSkins();
    static void SetUnlockedBallSkins(const std::vector<int>& skins);
    static void AddUnlockedBallSkin(int skinIndex);
    /// Ball skin in use.
    static int GetCurrentBallSkin();
    static void SetCurrentBallSkin(int value);
    /// Chosen player ability.
    static int GetCurrentAbility();
    static void SetCurrentAbility(int value);
    /// Skin-gift meter, 0 to 100.
    static int GetCurrentSkinGiftProgress();
    static void SetCurrentSkinGiftProgress(int value);
    /// Hand skin the gift meter is filling towards.
    static int GetNextHandSkinIndexInGiftProgress();
    static void SetNextHandSkinIndexInGiftProgress(int value);
    /// Accumulated experience points.
    static int GetTotalXP();
    static void SetTotalXP(int value);

    /// The stored text of a list: Base64 of its binary records and their zero fill.
    static std::string Serialize(const std::vector<int>& list);
    /// The list a stored text holds; throws std::invalid_argument when it holds none.
    static std::vector<int> Deserialize(std::string_view text);
    /// The list a stored text holds, or nothing (with the reason in `error`).
    static std::optional<std::vector<int>> TryDeserialize(std::string_view text,
                                                          std::string* error = nullptr);

    /// The list a fresh save has under a list key: [0].
    static std::vector<int> DefaultList() { return {0}; }
    /// The list stored under a list key; [0] when absent or unreadable (then an error is logged).
    static std::vector<int> GetList(std::string_view key);
    /// Encodes and stores a list under a list key.
    static void SetList(std::string_view key, const std::vector<int>& list);
    /// Appends to the list under a list key, keeping each index once at its first position.
    static void AddToList(std::string_view key, int index);
};

}  // namespace game
