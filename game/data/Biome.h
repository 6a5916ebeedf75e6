#pragma once

#include <cstdint>

namespace game {

/// The arena looks.
enum class Biome : std::int32_t {
    WhiteStripe = 0,
};

}  // namespace game
