#include "game/player/BigBallAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/player/PlayerHand.h"

namespace game {

void BigBallAbility::Awake() {
    InGameEvents::Subscribe(this);
}

void BigBallAbility::OnDestroy() {
    InGameEvents::Dispose(this);
}

void BigBallAbility::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::BallCaught || !_enabled) return;
    PlayerHand* hand = _rightHand.Get();
    Ball* ball = hand ? hand->GrabbedBall() : nullptr;
    if (!ball) return;
    ball->SetScaleWithAnim(engine::Vec3(2.5f, 2.5f, 2.5f));
}

void BigBallAbility::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<BigBallAbility>("BigBallAbility").Field("_rightHand", &BigBallAbility::_rightHand);
}

CATCHBACK_REGISTER_TYPE(BigBallAbility);

}  // namespace game
