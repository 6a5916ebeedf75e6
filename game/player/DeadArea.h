#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerHealthBar;

/// The player's body: a trigger volume that an enemy's ball or an enemy walking into it costs one
/// health point, and the player dies at none. It is live only while a phase runs, so nothing
/// hurts the player on the walk between phases; in a tutorial level nothing hurts at all (a ball
/// is still announced, for the tutorial's hints). The ball is not stopped: it flies on through.
class DeadArea : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// The sound of an enemy's ball reaching the body.
    static constexpr const char* HIT_SOUND = "SE/Special Hit 1_3";

    /// The player's health points at the start of a level, and now.
    int Health() const { return _health; }
    int CurrentHealth() const { return _currentHealth; }
    /// The body's trigger, or nullptr when its object has none.
    engine::Collider* BodyCollider() const { return _collider.Get(); }

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void LoseHealth();
    void SetColliderEnabled(bool enabled);

    engine::Ref<engine::Collider> _collider;
    int _health = 1;
    int _currentHealth = 1;
    engine::Ref<PlayerHealthBar> _healthBar;
};

}  // namespace game
