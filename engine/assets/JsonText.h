#pragma once

// Internal to engine/assets: reading content files and naming places inside them.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

/// Why a file could not be read.
enum class ReadFailure { None, Missing, NotAFile, Unreadable };
/// Reads a whole file; false (and why) when there is none, it is not a regular file or it
/// cannot be read.
bool ReadText(const std::string& path, std::string& out, ReadFailure* why = nullptr);
/// How a fault names a read failure ("no such file", "is not a file", "cannot be read").
const char* ReadFailureText(ReadFailure why);
/// Parses a file's text (comments allowed, so that authors can annotate their data); a fault
/// is thrown as a LoadError naming `file`.
Json ParseText(const std::string& text, const std::string& file);
/// The kind of a value as faults name it ("object", "integer", ...).
const char* JsonKindName(const Json& j);
/// The JSON pointer of a member of `base`, with "~" and "/" escaped.
std::string Child(const std::string& base, std::string_view key);
/// The JSON pointer of an element of `base`.
std::string Child(const std::string& base, std::size_t index);

}  // namespace engine
