#pragma once

namespace game {

/// The behaviour of one enemy kind, told by the enemy core when to act, when it was hit and
/// when it died.
class IEnemyLifecycle {
  public:
    virtual ~IEnemyLifecycle() = default;
    /// The enemy's phase has started: begin acting.
    virtual void OnStartAction() = 0;
    /// The enemy has just been hit (before the damage is counted).
    virtual void OnHitBall() = 0;
    /// The hit has brought health to zero (before the body dies).
    virtual void OnDeath() = 0;
};

}  // namespace game
