/*
 * Keeps the player's progress in PlayerPrefs. Numbers and the level name are stored as they are,
 * and the increment and decrement methods are a read followed by a write. Skin lists travel as
 * text: Serialize turns the integers into bytes with NrbfIntList and then into Base64, and
 * TryDeserialize undoes both steps. GetList and Deserialize share TryDeserialize but treat a
 * failure differently, the first falling back to the default list and the second throwing.
 */
#include "game/data/Data.h"

#include <algorithm>
#include <stdexcept>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "game/data/Base64.h"
#include "game/data/LevelNumber.h"
#include "game/data/NrbfIntList.h"

namespace game {

using engine::PlayerPrefs;

namespace {
int Get(std::string_view key, int fallback = 0) {
    return PlayerPrefs::GetInt(key, fallback);
}
void Set(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}
}  // namespace

int Data::GetStoredCoin() {
    return Get(StoredCoinKey);
}
void Data::SetStoredCoin(int value) {
    Set(StoredCoinKey, value);
}

int Data::GetClearCount() {
    return Get(ClearCountKey);
}
void Data::SetClearCount(int value) {
    Set(ClearCountKey, value);
}
// At the largest int the same value is written again, because LevelNumber::Next does not go past
// it.
void Data::IncrementClearCount() {
    Set(ClearCountKey, LevelNumber::Next(GetClearCount()));
}
void Data::DecrementClearCount() {
    // A value of 0 or less is left as it is and nothing is written.
    if (int count = GetClearCount(); count > 0) Set(ClearCountKey, count - 1);
}

std::string Data::GetCurrentLevel() {
    return PlayerPrefs::GetString(CurrentLevelKey, "");
}
void Data::SetCurrentLevel(std::string_view levelName) {
    PlayerPrefs::SetString(CurrentLevelKey, levelName);
}

int Data::GetNextLevelIndex() {
    return Get(NextLevelIndexKey);
}
void Data::SetNextLevelIndex(int value) {
    Set(NextLevelIndexKey, value);
}
void Data::IncrementNextLevelIndex() {
    Set(NextLevelIndexKey, LevelNumber::Next(GetNextLevelIndex()));
}
void Data::DecrementNextLevelIndex() {
    if (int index = GetNextLevelIndex(); index > 0) Set(NextLevelIndexKey, index - 1);
}

bool Data::GetVibrationEnabled() {
    // The fallback 1 makes the switch start on; a stored 0, 2 or -1 reads as off.
    return Get(EnableVibrationKey, 1) == 1;
}
void Data::SetVibrationEnabled(bool enabled) {
    Set(EnableVibrationKey, enabled ? 1 : 0);
}

std::vector<int> Data::GetUnlockedHandSkins() {
    return GetList(UnlockedHandSkinKey);
}
void Data::SetUnlockedHandSkins(const std::vector<int>& skins) {
    SetList(UnlockedHandSkinKey, skins);
}
void Data::AddUnlockedHandSkin(int skinIndex) {
    AddToList(UnlockedHandSkinKey, skinIndex);
}
int Data::GetCurrentHandSkin() {
    return Get(CurrentHandSkinKey);
}
void Data::SetCurrentHandSkin(int value) {
    Set(CurrentHandSkinKey, value);
}

std::vector<int> Data::GetUnlockedBallSkins() {
    return GetList(UnlockedBallSkinKey);
}
void Data::SetUnlockedBallSkins(const std::vector<int>& skins) {
    SetList(UnlockedBallSkinKey, skins);
}
void Data::AddUnlockedBallSkin(int skinIndex) {
    AddToList(UnlockedBallSkinKey, skinIndex);
}
int Data::GetCurrentBallSkin() {
    return Get(CurrentBallSkinKey);
}
void Data::SetCurrentBallSkin(int value) {
    Set(CurrentBallSkinKey, value);
}

int Data::GetCurrentAbility() {
    return Get(CurrentAbilityKey);
}
void Data::SetCurrentAbility(int value) {
    Set(CurrentAbilityKey, value);
}
int Data::GetCurrentSkinGiftProgress() {
    return Get(CurrentSkinGiftProgressKey);
}
void Data::SetCurrentSkinGiftProgress(int value) {
    Set(CurrentSkinGiftProgressKey, value);
}
int Data::GetNextHandSkinIndexInGiftProgress() {
    return Get(NextHandSkinIndexInGiftProgressKey);
}
void Data::SetNextHandSkinIndexInGiftProgress(int value) {
    Set(NextHandSkinIndexInGiftProgressKey, value);
}
int Data::GetTotalXP() {
    return Get(TotalXPKey);
}
void Data::SetTotalXP(int value) {
    Set(TotalXPKey, value);
}

std::string Data::Serialize(const std::vector<int>& list) {
    return Base64::Encode(NrbfIntList::Write(list));
}

// A null `error` is allowed; it is set only on failure, either here or by NrbfIntList::Read, so a
// caller's old text stays on success.
std::optional<std::vector<int>> Data::TryDeserialize(std::string_view text, std::string* error) {
    std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
    if (!bytes) {
        if (error) *error = "not Base64";
        return std::nullopt;
    }
    return NrbfIntList::Read(*bytes, error);
}

std::vector<int> Data::Deserialize(std::string_view text) {
    std::string error;
    std::optional<std::vector<int>> list = TryDeserialize(text, &error);
    if (!list) throw std::invalid_argument("stored list cannot be read: " + error);
    return std::move(*list);
}

std::vector<int> Data::GetList(std::string_view key) {
    std::string text = PlayerPrefs::GetString(key, "");
    // An empty list that was stored still has a text, since its records are written too, so it
    // does not read back as [0].
    if (text.empty()) return DefaultList();
    std::string error;
    if (std::optional<std::vector<int>> list = TryDeserialize(text, &error)) return std::move(*list);
    // A damaged text must not stop every later read of the skins: play on with the default
    // list, and leave the text for support to inspect until the next write replaces it.
    engine::Log::Error("stored progress: " + std::string(key) + " cannot be read (" + error +
                       "); using the default list [0]");
    return DefaultList();
}

// Stores the list as given: duplicates stay, as only AddToList removes them.
void Data::SetList(std::string_view key, const std::vector<int>& list) {
    PlayerPrefs::SetString(key, Serialize(list));
}

void Data::AddToList(std::string_view key, int index) {
    // With nothing stored the start is the default list, so adding 3 stores [0, 3].
    std::vector<int> list = GetList(key);
    list.push_back(index);
    std::vector<int> unique;
    unique.reserve(list.size());
    // The whole list is filtered, not just the new index: [0, 3, 3] plus 5 becomes [0, 3, 5].
    // Going front to back keeps first positions, and the search is linear, which suits short
    // lists.
    for (int v : list)
        if (std::find(unique.begin(), unique.end(), v) == unique.end()) unique.push_back(v);
    SetList(key, unique);
}

}  // namespace game
