/*
 * Shows, changes and erases the stored progress, handing back an exit code and text instead of
 * printing. The KEYS table drives both directions: Show walks it from top to bottom, while Set
 * looks a key up in it and picks the parsing by its Kind. The parsing helpers return an empty
 * optional for bad input, which Set turns into a refusal before it writes. A stored value needs a
 * row in KEYS to be shown or set here.
 */
#include "game/data/SaveCommands.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/Data.h"

namespace game {

namespace {

// Selects how Show reads a value and how Set parses it; both switch over these kinds without a
// default branch, so a new kind needs a case in each.
enum class Kind { Integer, Flag, Text, List };

struct KeyInfo {
    std::string_view key;
    Kind kind;
};

// In the order a person reading a save expects: progress first, then skins, then the rest.
constexpr std::array<KeyInfo, 13> KEYS = {{
    {Data::StoredCoinKey, Kind::Integer},
    {Data::ClearCountKey, Kind::Integer},
    {Data::NextLevelIndexKey, Kind::Integer},
    {Data::CurrentLevelKey, Kind::Text},
    {Data::EnableVibrationKey, Kind::Flag},
    {Data::UnlockedHandSkinKey, Kind::List},
    {Data::CurrentHandSkinKey, Kind::Integer},
    {Data::UnlockedBallSkinKey, Kind::List},
    {Data::CurrentBallSkinKey, Kind::Integer},
    {Data::CurrentAbilityKey, Kind::Integer},
    {Data::CurrentSkinGiftProgressKey, Kind::Integer},
    {Data::NextHandSkinIndexInGiftProgressKey, Kind::Integer},
    {Data::TotalXPKey, Kind::Integer},
}};

// Exact, case-sensitive match. The pointer refers into the constant KEYS table, so it stays valid;
// an unknown key gives null.
const KeyInfo* FindKey(std::string_view key) {
    for (const KeyInfo& k : KEYS)
        if (k.key == key) return &k;
    return nullptr;
}

// Strips spaces and tabs only, so a line break at either end remains and makes ParseInt fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Accepts a decimal int and nothing else around it but blanks: " 42 " gives 42, while "42x" stops
// before the end and "2147483648" overflows, so both give nothing. A leading plus sign is refused
// too, because std::from_chars does not take one.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Blank text is a valid empty list, but an empty item is not: "1, 2" gives {1, 2}, while "1,,2"
// and "1," fail when ParseInt meets the empty piece. One bad item discards the whole list.
std::optional<std::vector<int>> ParseList(std::string_view text) {
    std::vector<int> list;
    if (Trim(text).empty()) return list;
    while (true) {
        std::size_t comma = text.find(',');
        std::optional<int> v = ParseInt(text.substr(0, comma));
        if (!v) return std::nullopt;
        list.push_back(*v);
        // Without a comma, substr(0, npos) above has already taken the rest of the text, so this
        // was the last item.
        if (comma == std::string_view::npos) return list;
        text.remove_prefix(comma + 1);
    }
}

SaveCommands::Result Refuse(std::string message) {
    return {1, "", std::move(message) + "\n"};
}

}  // namespace

SaveCommands::Result SaveCommands::Show(bool raw) {
    // The ordered variant keeps insertion order, so the output follows KEYS instead of being
    // sorted by name.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const KeyInfo& k : KEYS) {
        const std::string key(k.key);
        switch (k.kind) {
            case Kind::Integer:
                out[key] = engine::PlayerPrefs::GetInt(k.key, 0);
                break;
            case Kind::Flag:
                // Read through Data, not as a plain integer by key, so an absent value shows the
                // default Data applies. This fits the vibration key alone; a second Flag row would
                // show the same value.
                out[key] = Data::GetVibrationEnabled();
                break;
            case Kind::Text:
                out[key] = engine::PlayerPrefs::GetString(k.key, "");
                break;
            case Kind::List: {
                std::string text = engine::PlayerPrefs::GetString(k.key, "");
                if (raw) {
                    out[key] = text;
                    break;
                }
                std::string error;
                // Absent and empty text both show the default list, without an attempt to decode
                // it.
                std::optional<std::vector<int>> list =
                    text.empty() ? std::optional<std::vector<int>>(Data::DefaultList())
                                 : Data::TryDeserialize(text, &error);
                if (list) {
                    out[key] = *list;
                } else {
                    // Say what is wrong and what the game reads instead, rather than failing.
                    out[key] = {{"damaged", error}, {"readsAs", Data::DefaultList()}, {"stored", text}};
                }
                break;
            }
        }
    }
    // Stored text may hold bytes that are not valid UTF-8; the replace handler substitutes them,
    // where the default handler would throw.
    return {0, out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", ""};
}

SaveCommands::Result SaveCommands::Set(std::string_view key, std::string_view value, bool raw) {
    const KeyInfo* info = FindKey(key);
    if (!info) {
        std::string known;
        for (const KeyInfo& k : KEYS)
            known += (known.empty() ? "" : ", ") + std::string(k.key);
        return Refuse("save set: unknown key \"" + std::string(key) + "\" (known keys: " + known + ")");
    }
    // A Text key passes with raw as well, which changes nothing because its text is stored as
    // given either way.
    if (raw && info->kind != Kind::List && info->kind != Kind::Text)
        return Refuse("save set: --raw applies to the list keys only");

    bool stored = false;
    std::string note;
    switch (info->kind) {
        case Kind::Integer: {
            std::optional<int> v = ParseInt(value);
            if (!v)
                return Refuse("save set: " + std::string(key) + " takes a 32-bit integer, not \"" +
                              std::string(value) + "\"");
            stored = engine::PlayerPrefs::SetInt(key, *v);
            break;
        }
        case Kind::Flag: {
            std::string_view v = Trim(value);
            bool on;
            if (v == "true" || v == "1") {
                on = true;
            } else if (v == "false" || v == "0") {
                on = false;
            } else {
                return Refuse("save set: " + std::string(key) + " takes true, false, 1 or 0");
            }
            // The flag is kept as the integer 1 or 0, whichever spelling was typed.
            stored = engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
            break;
        }
        case Kind::Text:
            stored = engine::PlayerPrefs::SetString(key, value);
            break;
        case Kind::List: {
            if (raw) {
                // Raw text is written first and decoded only to build the note, so text that does
                // not decode is still stored and the command still succeeds. Empty text gets no
                // note, since Show reads it as the default list.
                stored = engine::PlayerPrefs::SetString(key, value);
                std::string error;
                if (!value.empty() && !Data::TryDeserialize(value, &error))
                    note = "note: the stored text does not decode (" + error + "); the game reads [0]\n";
                break;
            }
            std::optional<std::vector<int>> list = ParseList(value);
            if (!list)
                return Refuse("save set: " + std::string(key) + " takes comma-separated integers, not \"" +
                              std::string(value) + "\"");
            // No value means the list a fresh save has: a stored empty list would unlock nothing,
            // not even the skin in use.
            if (list->empty()) list = Data::DefaultList();
            stored = engine::PlayerPrefs::SetString(key, Data::Serialize(*list));
            break;
        }
    }
    // Reached by each kind once its value was accepted; a failed write drops the note and reports
    // only the failure.
    if (!stored) return Refuse("save set: " + std::string(key) + " was not saved");
    return {0, "", note};
}

SaveCommands::Result SaveCommands::Reset() {
    // A successful reset is silent: the default Result has exit code 0 and no text.
    if (!engine::PlayerPrefs::DeleteAll()) return Refuse("save reset: the stored progress was not erased");
    return {};
}

}  // namespace game
