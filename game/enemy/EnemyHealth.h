#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class HealthBar;

/// An enemy's health points and the bar that shows them.
class EnemyHealth : public engine::Behaviour {
  public:
    /// The maximum and starting health (at least 1).
    int MaxHealth() const { return _health; }
    int CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(int value) { _currentHealth = value; }
    /// Loses `value` points, never going below 0, and shows the new fill on the bar.
    void Decrement(int value);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    int _health = 1;
    int _currentHealth = 1;
    engine::Ref<HealthBar> _healthBar;
};

}  // namespace game
