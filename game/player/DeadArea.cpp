/*
 * Turns contacts with the player's body into lost health and, at zero, into death. Phase events
 * switch the trigger collider on and off, and the collider's contacts lead to LoseHealth, which
 * updates the bar and announces the damage. The health count is shared by both paths: it decides
 * whether a new phase may switch the collider on again and whether a contact still counts.
 */
#include "game/player/DeadArea.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/SoundEffects.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Haptics.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerHealthBar.h"

namespace game {

void DeadArea::Awake() {
    InGameEvents::Subscribe(this);
    _collider = GetComponent<engine::Collider>();
    // Off until the first phase starts: the player stands at the spawn point, unhurt.
    SetColliderEnabled(false);
    if (engine::SceneObject* bar = engine::SceneObject::FindWithTag(TagName::PLAYER_HEALTH_BAR)) {
        _healthBar = bar->GetComponent<PlayerHealthBar>();
        bar->SetActive(false);
    }
}

void DeadArea::OnDestroy() {
    InGameEvents::Dispose(this);
}

void DeadArea::SetColliderEnabled(bool enabled) {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(enabled);
}

void DeadArea::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::PhaseStarted:
            // A dead player stays dead whatever starts after.
            SetColliderEnabled(_currentHealth > 0);
            break;
        case GameEventType::PhaseEnded:
        case GameEventType::GameClear:
            SetColliderEnabled(false);
            break;
        default:
            break;
    }
}

void DeadArea::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.GetSceneObject();
    // Two contacts can arrive together. After a fatal first one the second ends here, so damage
    // and death are not announced again.
    if (_currentHealth <= 0) return;
    if (object.Layer() == LayerNo::ENEMY) {
        if (!LevelManager::IsTutorialLevel()) LoseHealth();
        return;
    }
    if (object.Layer() != LayerNo::BALL) return;
    Ball* ball = object.GetComponentInParent<Ball>(true);
    // A ball the player has caught or made belongs to the player, so it passes through the body
    // without harm.
    if (!ball || ball->Owner() != BallOwner::Enemy) return;
    InGameEvents::Trigger(GameEventType::PlayerCollidedBall);
    if (LevelManager::IsTutorialLevel()) return;
    LoseHealth();
    engine::SoundEffects::Play(HIT_SOUND);
}

void DeadArea::LoseHealth() {
    _currentHealth -= 1;
    // The casts keep the fraction: 1 point left of 2 gives 0.5, where integer division would give
    // 0. With one point in all, the first hit sends 0.
    if (PlayerHealthBar* bar = _healthBar.Get())
        bar->SetBarValue(static_cast<float>(_currentHealth) / static_cast<float>(_health));
    InGameEvents::Trigger(GameEventType::PlayerDamaged);
    engine::Haptics::Play(engine::HapticKind::HeavyImpact);
    if (_currentHealth > 0) return;
    // Off for the rest of the level, so health never goes below zero.
    SetColliderEnabled(false);
    // PlayerDamaged goes out before this even on the fatal hit. PlayerDamageEffect needs that
    // order, as it starts its pulse on damage and stops it on death.
    InGameEvents::Trigger(GameEventType::PlayerDeath);
}

void DeadArea::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<DeadArea>("DeadArea");
}

CATCHBACK_REGISTER_TYPE(DeadArea);

}  // namespace game
