#pragma once

#include <cstdint>

namespace game {

/// Who a ball belongs to. Only a player's ball hurts enemies and objects; only an enemy's ball
/// can be caught, deflected, attracted or hurt the player; a ball of nobody hurts nobody.
enum class BallOwner : std::int32_t { None = 0, Player = 1, Enemy = 2 };

}  // namespace game
