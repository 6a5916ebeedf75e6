#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// A list of 32-bit integers in the [MS-NRBF] binary record format, byte for byte as the .NET
/// object serializer writes a List<int> into a MemoryStream whose whole buffer is then kept:
/// header, system class "List`1" with _items/_size/_version, the primitive int array, message
/// end, then zero fill up to the buffer size (256 bytes, doubled as often as needed). Stores
/// written by the earlier runtime therefore read here, and ours read there.
class NrbfIntList {
  public:
    /// The buffer for `items`, zero fill included.
    static std::vector<std::uint8_t> Write(std::span<const int> items);
    /// The list held by `bytes`, or nothing (with the reason in `error`) when the records are
    /// malformed, truncated, oversized or inconsistent. Never reads outside `bytes`; the class
    /// name text and everything after the message end are not looked at.
    static std::optional<std::vector<int>> Read(std::span<const std::uint8_t> bytes,
                                                std::string* error = nullptr);

    /// Storage capacity a List<int> has after `count` additions: 0, then 4, doubling.
    static std::int32_t Capacity(std::size_t count);
    /// Number of record bytes (without fill) for a list of that capacity.
    static std::size_t RecordBytes(std::int32_t capacity);
    /// The serializer's full name of List<int>.
    static constexpr std::string_view TYPE_NAME =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
};

}  // namespace game
