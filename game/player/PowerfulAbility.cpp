#include "game/player/PowerfulAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/player/PlayerHand.h"

namespace game {

void PowerfulAbility::Awake() {
    InGameEvents::Subscribe(this);
}

void PowerfulAbility::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PowerfulAbility::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::BallCaught || !_enabled) return;
    PlayerHand* hand = _rightHand.Get();
    Ball* ball = hand ? hand->GrabbedBall() : nullptr;
    if (!ball) return;
    ball->SetPowerful();
}

void PowerfulAbility::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PowerfulAbility>("PowerfulAbility")
        .Field("_rightHand", &PowerfulAbility::_rightHand);
}

CATCHBACK_REGISTER_TYPE(PowerfulAbility);

}  // namespace game
