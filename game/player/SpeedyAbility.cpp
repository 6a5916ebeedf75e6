#include "game/player/SpeedyAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/player/PlayerHand.h"

namespace game {

void SpeedyAbility::Awake() {
    InGameEvents::Subscribe(this);
}

void SpeedyAbility::OnDestroy() {
    InGameEvents::Dispose(this);
}

void SpeedyAbility::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::BallCaught || !_enabled) return;
    PlayerHand* hand = _rightHand.Get();
    Ball* ball = hand ? hand->GrabbedBall() : nullptr;
    if (!ball) return;
    ball->SetSpeedy();
}

void SpeedyAbility::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<SpeedyAbility>("SpeedyAbility").Field("_rightHand", &SpeedyAbility::_rightHand);
}

CATCHBACK_REGISTER_TYPE(SpeedyAbility);

}  // namespace game
