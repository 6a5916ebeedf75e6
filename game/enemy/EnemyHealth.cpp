/*
 * Counts down an enemy's hit points and passes the share that is left to a bar found among its
 * children.
 */
#include "game/enemy/EnemyHealth.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/enemy/HealthBar.h"

namespace game {

void EnemyHealth::Awake() {
    // A configured value of 0 or less becomes 1, so Decrement has no zero to divide by.
    _health = std::max(1, _health);
    _currentHealth = _health;
    _healthBar = GetComponentInChildren<HealthBar>();
    // One-hit enemies show no bar.
    if (_health <= 1)
        if (HealthBar* bar = _healthBar.Get()) bar->GetSceneObject().SetActive(false);
}

void EnemyHealth::Decrement(int value) {
    _currentHealth = std::max(0, _currentHealth - value);
    // The casts keep the fraction: 1 point of 3 gives 0.33, where integer division would give 0.
    if (HealthBar* bar = _healthBar.Get())
        bar->SetBarValue(static_cast<float>(_currentHealth) / static_cast<float>(_health));
}

void EnemyHealth::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<EnemyHealth>("EnemyHealth").Field("_health", &EnemyHealth::_health);
}

CATCHBACK_REGISTER_TYPE(EnemyHealth);

}  // namespace game
