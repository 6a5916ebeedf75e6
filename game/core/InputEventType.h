#pragma once

#include <cstdint>
#include <string_view>

namespace game {

/// The input channel's event codes.
enum class InputEventType : std::int32_t {
    BeginTouch = 0,
    EndTouch = 1,
};

/// The member's name ("BeginTouch"), or "?" for a value outside the enumeration.
std::string_view InputEventTypeName(InputEventType type);

}  // namespace game
