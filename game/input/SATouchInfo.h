#pragma once

#include "engine/math/Vec3.h"
#include "game/input/SATouchPhase.h"

namespace game {

/// Hides the difference between a touch screen and the mouse standing in for the finger: on a
/// touch device it reports touch number 0 (further fingers are ignored); otherwise the left
/// mouse button emulates one touch, which goes Began, Moved (never Stationary), Ended.
class SATouchInfo {
  public:
    /// The tracked touch's phase this frame.
    static SATouchPhase GetPhase();
    /// The tracked touch's position (pixels from the bottom left), zero without one.
    static engine::Vec3 GetPosition();
    /// The tracked touch's movement since the previous frame, zero without one.
    static engine::Vec3 GetDeltaPosition();
    /// Whether the mouse emulates the touch (no touch screen, no scripted finger).
    static bool IsEmulated();

  private:
    // The mouse position remembered for the emulated touch's delta.
    static inline engine::Vec3 _prebPosition{};
};

}  // namespace game
