/*
 * Plays a fixed, timed shot driven by game events: the loaded event finds the hands by tag, and
 * the start event runs one routine that turns, picks, turns again and throws. The loaded event
 * must come first, or the routine finds no hands and ends with an error. Only waits tie the steps
 * together, since the routine never asks whether a turn or a pick has finished.
 */
#include "game/admode/PlayerAutoPickAndThrow.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/admode/HandsAutoPickAndThrow.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"

namespace game {

namespace {
const char* const BALL_RACK = "BallRack";
const char* const ENEMY = "Enemy - Immovable";
}  // namespace

void PlayerAutoPickAndThrow::Awake() {
    InGameEvents::Subscribe(this);
}

void PlayerAutoPickAndThrow::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlayerAutoPickAndThrow::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelLoaded) {
        if (engine::SceneObject* hands = engine::SceneObject::FindWithTag(TagName::PLAYER_HANDS))
            _hands = hands->GetComponent<HandsAutoPickAndThrow>();
    } else if (eventType == GameEventType::LevelStart) {
        StartRoutine(PlayShot());
    }
}

void PlayerAutoPickAndThrow::TurnTowards(const engine::Vec3& point, float seconds) {
    engine::Transform& self = GetTransform();
    const engine::Quat look = engine::Quat::LookRotation(point - self.Position(), engine::Vec3::Up());
    engine::Tweens::Rotate(self, look, seconds).SetEase(engine::Ease::InOutQuad);
}

engine::Routine PlayerAutoPickAndThrow::PlayShot() {
    engine::SceneObject* rack = engine::SceneObject::Find(BALL_RACK);
    engine::SceneObject* enemy = engine::SceneObject::Find(ENEMY);
    if (!rack || !enemy || !_hands) {
        // A set-up without its props cannot play the shot; say which part is missing.
        engine::Log::Error(std::string("PlayerAutoPickAndThrow: the shot needs ") +
                           (!rack    ? "an object named \"BallRack\""
                            : !enemy ? "an object named \"Enemy - Immovable\""
                                     : "HandsAutoPickAndThrow on the object tagged \"PlayerHands\""));
        co_return;
    }
    // The waits below span many frames, so both objects are kept as Refs and tested again after
    // each wait.
    engine::Ref<engine::SceneObject> rackRef(*rack), enemyRef(*enemy);
    co_await engine::WaitForSeconds(OPENING_WAIT);
    if (rackRef) TurnTowards(rackRef->GetTransform().Position(), TURN_TO_RACK_SECONDS);
    // TurnTowards returns at once, so this wait runs alongside the turn: after 0.5 s of a 0.7 s
    // turn the hand starts to reach.
    co_await engine::WaitForSeconds(AFTER_TURN_TO_RACK);
    if (HandsAutoPickAndThrow* hands = _hands.Get()) hands->PickAndGrab();
    co_await engine::WaitForSeconds(AFTER_PICK);
    if (enemyRef) TurnTowards(enemyRef->GetTransform().Position(), TURN_TO_ENEMY_SECONDS);
    // Here the wait outlasts the turn, 1.0 s against 0.8 s, so the player faces the enemy before
    // throwing.
    co_await engine::WaitForSeconds(AFTER_TURN_TO_ENEMY);
    HandsAutoPickAndThrow* hands = _hands.Get();
    if (hands && enemyRef)
        hands->ThrowToTarget(enemyRef->GetTransform().Position() + engine::Vec3(0.0f, AIM_ABOVE_ENEMY, 0.0f));
}

void PlayerAutoPickAndThrow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerAutoPickAndThrow>("PlayerAutoPickAndThrow");
}

CATCHBACK_REGISTER_TYPE(PlayerAutoPickAndThrow);

}  // namespace game
