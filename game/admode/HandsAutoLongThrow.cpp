/*
 * Gives the right hand a ball in Awake and listens for game events; LevelStart then starts a
 * routine that finds the target, waits and throws. OnDestroy ends the subscription made in Awake.
 */
#include "game/admode/HandsAutoLongThrow.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/admode/PlayerHandAd.h"
#include "game/core/InGameEvents.h"

namespace game {

namespace {
const char* const TARGET = "Enemy - LongThrowTarget";
}  // namespace

void HandsAutoLongThrow::Awake() {
    if (PlayerHandAd* hand = _rightHand.Get()) hand->GenerateBall();
    InGameEvents::Subscribe(this);
}

void HandsAutoLongThrow::OnDestroy() {
    InGameEvents::Dispose(this);
}

void HandsAutoLongThrow::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelStart) StartRoutine(ThrowLong());
}

engine::Routine HandsAutoLongThrow::ThrowLong() {
    engine::SceneObject* target = engine::SceneObject::Find(TARGET);
    if (!target) {
        engine::Log::Error("HandsAutoLongThrow: the shot needs an object named \"Enemy - LongThrowTarget\"");
        co_return;
    }
    // The target may be destroyed during the wait, so it is held by a Ref and tested again
    // afterwards.
    engine::Ref<engine::SceneObject> targetRef(*target);
    co_await engine::WaitForSeconds(THROW_DELAY);
    PlayerHandAd* hand = _rightHand.Get();
    // The hand is looked up after the wait for the same reason, and a ball already thrown ends the
    // routine.
    if (!hand || !targetRef || !hand->HasBall() || hand->IsThrowing()) co_return;
    // Uses the target's position after the delay; a target at height 1 is aimed at 5.3.
    const engine::Vec3 aim =
        targetRef->GetTransform().Position() + engine::Vec3(0.0f, AIM_ABOVE_TARGET, 0.0f);
    co_await hand->StartThrow(aim, THROW_POWER);
}

void HandsAutoLongThrow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<HandsAutoLongThrow>("HandsAutoLongThrow")
        .Field("_rightHand", &HandsAutoLongThrow::_rightHand)
        .Required()
        .Field("_leftHand", &HandsAutoLongThrow::_leftHand);
}

CATCHBACK_REGISTER_TYPE(HandsAutoLongThrow);

}  // namespace game
