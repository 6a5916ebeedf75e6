#pragma once

namespace game {

/// Something the player's aim can lock on to (an enemy, an oil drum).
class ILockOnTarget {
  public:
    virtual ~ILockOnTarget() = default;
    /// The aim has locked on this target.
    virtual void OnLocked() = 0;
    /// The lock is released; `instantly` hides the lock display at once, otherwise a moment later.
    virtual void OnUnlocked(bool instantly) = 0;
};

}  // namespace game
