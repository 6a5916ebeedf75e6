#pragma once

#include <string>

namespace game {

/// One entry of the level list: the level's scene name ("Stage-12", "Stage-Bonus2").
struct LevelSetting {
    /// Scene name of the level.
    std::string Name;
};

}  // namespace game
