/*
 * Converts bytes to Base64 text and back. Encode cuts each 3 bytes into four 6-bit values and
 * looks them up in ALPHABET; Decode finds each character's value in REVERSE, a table built from
 * ALPHABET at compile time, so the two directions cannot drift apart. Decode gives no partial
 * result: the first fault in the text ends it with nothing.
 */
#include "game/data/Base64.h"

#include <array>

namespace game {

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    // 0 is the value of 'A', so characters outside the alphabet need the separate mark -1.
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto REVERSE = MakeReverse();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Bytes 1, 2, 3 give 0x010203, which splits into 0, 16, 8, 3 and so the text "AQID".
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // A lone byte fills 8 of 12 bits, the rest are zero: 0xFF gives 63 and 48, so "/w==".
        std::uint32_t v = bytes[i] << 16;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t quad = 0;
    int inQuad = 0;
    int padding = 0;
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // Fill may only take the last one or two places of the last group.
            if (inQuad < 2 || inQuad + ++padding > 4) return std::nullopt;
            continue;
        }
        // Once a '=' has been seen, only more '=' or white space may follow.
        if (padding > 0) return std::nullopt;
        std::int8_t v = REVERSE[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        quad = (quad << 6) | static_cast<std::uint32_t>(v);
        if (++inQuad == 4) {
            out.push_back(static_cast<std::uint8_t>(quad >> 16));
            out.push_back(static_cast<std::uint8_t>(quad >> 8));
            out.push_back(static_cast<std::uint8_t>(quad));
            quad = 0;
            inQuad = 0;
        }
    }
    // Empty text ends here as an empty byte list, while leftover characters without '=' are
    // rejected.
    if (padding == 0) return inQuad == 0 ? std::optional(std::move(out)) : std::nullopt;
    // A closing group of 2 characters + "==" or 3 characters + "=".
    if (inQuad + padding != 4) return std::nullopt;
    if (inQuad == 2) {
        // Two characters hold 12 bits: "/w" gives 0xFF0, and dropping the 4 fill bits leaves 0xFF.
        out.push_back(static_cast<std::uint8_t>(quad >> 4));
    } else {
        out.push_back(static_cast<std::uint8_t>(quad >> 10));
        out.push_back(static_cast<std::uint8_t>(quad >> 2));
    }
    return out;
}

}  // namespace game
