#pragma once

#include <limits>

namespace game {

/// The one rule for counting levels: the clear count, the next level index and the level number
/// shown and reported go up by one and stop at the largest int instead of wrapping to negative
/// numbers (a stored count can be set from outside, up to the limit).
class LevelNumber {
  public:
    /// `value` + 1, or `value` itself at the largest int.
    static constexpr int Next(int value) {
        return value < std::numeric_limits<int>::max() ? value + 1 : value;
    }
    /// The number of the level a player with `clearCount` cleared levels plays: one more.
    static constexpr int ForClearCount(int clearCount) { return Next(clearCount); }
};

}  // namespace game
