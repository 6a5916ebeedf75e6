#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Standard Base64 (RFC 4648 alphabet, "=" fill), as the stored lists use it.
class Base64 {
  public:
    /// The text of `bytes`, padded with "=" to a multiple of 4 characters.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// The bytes of `text`, or nothing when it is not Base64. ASCII white space is skipped (as
    /// the runtime that wrote the first stores does); "=" may only close the text.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace game
