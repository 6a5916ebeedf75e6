/*
 * Listens to the in-game events from Awake to OnDestroy and, on a catch while enabled, passes the
 * ball in the right hand to the subclass's ApplyTo.
 */
#include "game/player/CaughtBallAbility.h"

#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/player/PlayerHand.h"

namespace game {

void CaughtBallAbility::Awake() {
    InGameEvents::Subscribe(this);
}

void CaughtBallAbility::OnDestroy() {
    InGameEvents::Dispose(this);
}

void CaughtBallAbility::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::BallCaught || !_enabled) return;
    // PlayerHand stores the ball before it triggers BallCaught, so the ball can be asked for here.
    PlayerHand* hand = _rightHand.Get();
    if (Ball* ball = hand ? hand->GrabbedBall() : nullptr) ApplyTo(*ball);
}

}  // namespace game
