#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/enemy/ILockOnTarget.h"
#include "game/player/LockDisplay.h"

namespace engine {
class Rigidbody;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class EnemyAnimation;
class EnemyHealth;
class EnemyThrow;
class IEnemyLifecycle;
class LockOnTarget;
class PlayingWindowHandler;

/// The one place where an enemy takes damage and dies: health, mass, the hand-off to its
/// behaviour, the ragdoll fall, the corpse layer, the push that throws the body, the reward and
/// the EnemyKilled event; and the enemy's side of lock-on (outline and marker).
class EnemyCore : public engine::Behaviour, public ILockOnTarget {
  public:
    /// Mass of an enemy with 2 or more health, and once only 1 is left.
    static constexpr float HEAVY_MASS = 5000.0f;
    static constexpr float LIGHT_MASS = 1.0f;
    /// Seconds after the hit that left 1 health until the mass drops.
    static constexpr float LIGHTEN_DELAY = 0.5f;
    /// Seconds the lock display stays after a release.
    static constexpr float HIDE_AIM_DELAY = LockDisplay::HIDE_DELAY;
    /// Experience for a kill, shown this far above the enemy.
    static constexpr int KILL_XP = 500;
    static constexpr float KILL_XP_HEIGHT = 2.0f;

    /// Whether this enemy attacks at all.
    bool Attackable() const { return _attackable; }
    bool IsDead() const { return _isDead; }
    LockOnTarget* GetLockOnTarget() const { return _lockOnTarget.Get(); }

    /// The enemy's phase has started: animation on, lockable, the behaviour begins.
    void StartAction();
    /// The only way to hurt an enemy. `attacker` is what hit: a ball, a blast area, a drum, a
    /// scaffold; its kind decides how far a killed body flies.
    void ApplyDamage(engine::Transform& attacker, int damage);
    /// Kills the enemy with a push (velocity change) on every body of it. Once only.
    void Death(const engine::Vec3& force);

    void OnLocked() override;
    void OnUnlocked(bool instantly) override;
    /// Hides the outline and the marker.
    void HideAimUI();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Vec3 PushFor(engine::Transform& attacker) const;

    bool _attackable = true;
    bool _dropBallWhenBallHit = false;
    engine::Ref<LockOnTarget> _lockOnTarget;
    bool _isDead = false;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<EnemyHealth> _health;
    engine::Ref<EnemyThrow> _enemyThrow;
    engine::Ref<EnemyAnimation> _animation;
    LockDisplay _lockDisplay;
    engine::Ref<IEnemyLifecycle> _lifecycle;
    engine::Ref<PlayingWindowHandler> _playingWindow;
};

}  // namespace game
