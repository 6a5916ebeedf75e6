/*
 * Turns finger input into hand movement and throws. Each frame with a moving touch shifts the hand
 * that DraggedHand picks, and the end of a touch throws a held ball at a random enemy. A catch
 * sends the hand back to its resting place when the left hand may take part. The throw and return
 * routines run on this component, not on the hands.
 */
#include "game/admode/PlayerHandsAd.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/admode/PlayerHandAd.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerSetting.h"
#include "game/input/InputManager.h"

namespace game {

void PlayerHandsAd::Awake() {
    InGameEvents::Subscribe(this);
}

void PlayerHandsAd::OnDestroy() {
    InGameEvents::Dispose(this);
}

PlayerHandAd* PlayerHandsAd::DraggedHand() const {
    PlayerHandAd* right = _rightHand.Get();
    PlayerHandAd* left = _leftHand.Get();
    if (!right) return nullptr;
    const bool leftAllowed = _allowLeftHand && left;
    const bool leftThrowing = left && left->IsThrowing();
    // The left hand takes over only when it could catch: allowed, empty and not in a swing.
    if (right->HasBall() && leftAllowed && !left->HasBall() && !leftThrowing) return left;
    // During the wind-up the throw's tween sets the right hand's position, so a drag must not move
    // it too.
    if (right->HasBall() && right->IsThrowing() && !leftAllowed && !leftThrowing) return nullptr;
    return right;
}

void PlayerHandsAd::Update() {
    InputManager* input = InputManager::Instance();
    if (!input || input->TouchPhase() != SATouchPhase::Moved) return;
    PlayerHandAd* hand = DraggedHand();
    GameSetting* settings = GameSetting::Instance();
    const int height = engine::Screen::Height();
    if (!hand || !settings || height <= 0) return;
    // The sensitivity is hand travel per screen height of finger travel, so a drag moves the
    // hand alike on every screen; it moves in the plane the camera looks through.
    const float perPixel = settings->Player().HandDragSensitivity() / static_cast<float>(height);
    // With a sensitivity of 2 and a screen 1000 pixels high, a drag of 50 pixels moves the hand
    // 0.1 units.
    const engine::Vec3 delta = input->DeltaPosition();
    engine::Vec3 right = engine::Vec3::Right(), up = engine::Vec3::Up();
    if (engine::Camera* camera = engine::Camera::Main()) {
        right = camera->GetTransform().Right();
        up = camera->GetTransform().Up();
    }
    engine::Transform& t = hand->GetTransform();
    t.SetPosition(t.Position() + (right * delta.x + up * delta.y) * perPixel);
}

void PlayerHandsAd::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::BallCaught || !_allowLeftHand) return;
    // The hand that just caught goes back to its place, out of the way of the next catch.
    PlayerHandAd* left = _leftHand.Get();
    // The event does not say which hand caught. The drag passes to the left hand only once the
    // right is full, so a ball in the left is taken for the newer catch.
    PlayerHandAd* hand = left && left->HasBall() ? left : _rightHand.Get();
    if (hand) StartRoutine(hand->ResetPos());
}

void PlayerHandsAd::OnTriggerEvent(InputEventType eventType) {
    if (eventType == InputEventType::EndTouch) ThrowAtRandomEnemy();
}

void PlayerHandsAd::ThrowAtRandomEnemy() {
    // Dead enemies lose their tag, so only living ones are picked.
    const std::vector<engine::SceneObject*> enemies = engine::SceneObject::FindObjectsWithTag(TagName::ENEMY);
    if (enemies.empty()) return;
    // The pick is used as an index, so this relies on Range leaving out its upper bound: three
    // enemies give 0, 1 or 2.
    const int pick = engine::Random::Range(0, static_cast<int>(enemies.size()));
    const engine::Vec3 target = enemies[static_cast<std::size_t>(pick)]->GetTransform().Position();
    PlayerHandAd* right = _rightHand.Get();
    PlayerHandAd* left = _leftHand.Get();
    // One lift throws one ball, the right hand's first; the left gets its turn when the right is
    // empty or already swinging.
    if (right && right->HasBall() && !right->IsThrowing())
        StartRoutine(right->StartThrow(target, 0.0f));
    else if (_allowLeftHand && left && left->HasBall() && !left->IsThrowing())
        StartRoutine(left->StartThrow(target, 0.0f));
}

void PlayerHandsAd::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerHandsAd>("PlayerHandsAd")
        .Field("_allowLeftHand", &PlayerHandsAd::_allowLeftHand)
        .Field("_leftHand", &PlayerHandsAd::_leftHand)
        .Field("_rightHand", &PlayerHandsAd::_rightHand)
        .Required();
}

CATCHBACK_REGISTER_TYPE(PlayerHandsAd);

}  // namespace game
