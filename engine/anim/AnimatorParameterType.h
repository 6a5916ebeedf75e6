#pragma once

#include <cstdint>

namespace engine {

/// What an animator parameter holds. A trigger is a bool that the transition using it clears.
enum class AnimatorParameterType : std::uint8_t { Bool, Trigger, Int, Float };

}  // namespace engine
