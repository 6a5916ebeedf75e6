#pragma once

#include <cstdint>

namespace engine {

/// How a transition condition tests its parameter. Bools take True or False, triggers True (the
/// trigger is set), ints and floats the comparisons with the condition's threshold.
enum class AnimatorConditionMode : std::uint8_t { True, False, Greater, Less, Equals, NotEqual };

}  // namespace engine
