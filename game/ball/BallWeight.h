#pragma once

#include <cstdint>

namespace game {

/// A heavy ball weighs 300 instead of 1 and ploughs through enemies and objects.
enum class BallWeight : std::int32_t { Medium = 0, Heavy = 1 };

}  // namespace game
