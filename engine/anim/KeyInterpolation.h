#pragma once

#include <cstdint>

namespace engine {

/// How a clip curve moves between two keys: at an even pace, or easing out of one key and into
/// the next (cubic, no overshoot).
enum class KeyInterpolation : std::uint8_t { Linear, Cubic };

}  // namespace engine
