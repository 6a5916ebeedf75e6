#pragma once

#include <cstdint>

namespace game {

/// The windows of the main scene's canvas.
enum class WindowType : std::int32_t {
    Home = 0,
    Playing = 1,
    Tutorial = 2,
    SkinShop = 3,
    Setting = 4,
    Defeat = 5,
    Result = 6,
    SkinReward = 7,
};

}  // namespace game
