/*
 * Steers enemy balls that enter a trigger area towards the right hand. Start hangs the area on the
 * hand, level events run its effect and close it, and each contact is filtered by layer and owner
 * before the ball is given the hand as its homing target.
 */
#include "game/player/MagneticAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/player/PlayerHand.h"

namespace game {

void MagneticAbility::Awake() {
    InGameEvents::Subscribe(this);
}

void MagneticAbility::OnDestroy() {
    InGameEvents::Dispose(this);
}

void MagneticAbility::Start() {
    // The area travels with the hand.
    if (PlayerHand* hand = _rightHand.Get()) GetTransform().SetParent(&hand->GetTransform(), true);
}

void MagneticAbility::OnTriggerEvent(GameEventType eventType) {
    // The subscription lasts as long as the component, so a disabled ability still receives events
    // and has to ignore them itself.
    if (!_enabled) return;
    if (eventType == GameEventType::LevelStart) {
        if (engine::ParticleEffect* effect = _magneticEffect.Get()) effect->Play();
    } else if (eventType == GameEventType::GameClear) {
        // With the area off, balls still flying after the level is won are no longer drawn in.
        if (engine::Collider* area = _magneticArea.Get()) area->SetEnabled(false);
    }
}

void MagneticAbility::OnTriggerEnter(engine::Collider& other) {
    if (!_enabled || other.GetSceneObject().Layer() != LayerNo::BALL) return;
    Ball* ball = other.GetSceneObject().GetComponentInParent<Ball>(true);
    PlayerHand* hand = _rightHand.Get();
    // A caught ball has changed its owner to the player, so the one in the hand is not pulled
    // again.
    if (!ball || !hand || ball->Owner() != BallOwner::Enemy) return;
    // The owner is left alone here: PlayerHand answers only to enemy balls and would let one of
    // the player's own bounce off.
    ball->SetHomingTargets({engine::Ref<engine::Transform>(hand->GetTransform())}, PULL_SPEED);
}

void MagneticAbility::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<MagneticAbility>("MagneticAbility")
        .Field("_rightHand", &MagneticAbility::_rightHand)
        .Field("_magneticArea", &MagneticAbility::_magneticArea)
        .Field("_magneticEffect", &MagneticAbility::_magneticEffect);
}

CATCHBACK_REGISTER_TYPE(MagneticAbility);

}  // namespace game
