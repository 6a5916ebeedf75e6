/*
 * Throws the held ball at the tapped point when a touch ends. Update records the finger's position
 * while it is pressed off the GUI, the end of the touch reads and resets it, and ThrowBall turns
 * it into a world point with a raycast. The zero vector in _lastTouchPos stands for no usable tap,
 * so a position has to be recorded before the release arrives.
 */
#include "game/player/PlayerHandsTapToThrow.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/input/InputManager.h"
#include "game/player/PlayerHand.h"

namespace game {

void PlayerHandsTapToThrow::Awake() {
    _mainCam = engine::Camera::Main();
    // A release throws only if the hand has a ball, so one is made here for the first tap.
    if (PlayerHand* hand = _rightHand.Get()) hand->GenerateBall();
    InGameEvents::Subscribe(this);
}

void PlayerHandsTapToThrow::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlayerHandsTapToThrow::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelStart) _allowInput = true;
    if (eventType == GameEventType::PlayerDeath) _allowInput = false;
}

void PlayerHandsTapToThrow::OnTriggerEvent(InputEventType eventType) {
    if (eventType != InputEventType::EndTouch) return;
    PlayerHand* hand = _rightHand.Get();
    if (_allowInput && hand && !hand->IsThrowing() && hand->HasBall() && _lastTouchPos != engine::Vec3::Zero())
        ThrowBall();
    // Reset even when nothing was thrown, so a tap made before input is allowed or during a throw
    // isn't replayed by a later release.
    _lastTouchPos = engine::Vec3::Zero();
}

void PlayerHandsTapToThrow::Update() {
    if (InputManager* input = InputManager::Instance()) {
        // With no press at all the last position is kept, because the finger may already be up
        // when EndTouch is handled. A press on the GUI wipes it, so releasing there throws
        // nothing.
        if (input->PressedExceptGui())
            _lastTouchPos = input->CurrentTouchPos();
        else if (input->PressedOnGui())
            _lastTouchPos = engine::Vec3::Zero();
    }
    PlayerHand* hand = _rightHand.Get();
    engine::Transform* rest = _rightHandIdlingPos.Get();
    if (!hand || !rest || hand->IsThrowing()) return;
    engine::Transform& h = hand->GetTransform();
    // Covers a fifth of the remaining gap per frame at 60 frames a second (12/60). The cap makes a
    // frame longer than 1/12 s land on the resting point instead of passing it.
    h.SetPosition(engine::Vec3::Lerp(h.Position(), rest->Position(),
                                     std::min(1.0f, REST_RATE * engine::Time::UnscaledDeltaTime())));
}

// Aims at the first thing the tap's ray meets within 20 units, or at the point 20 units from the
// camera along the ray if it meets nothing.
void PlayerHandsTapToThrow::ThrowBall() {
    engine::Camera* camera = _mainCam.Get();
    PlayerHand* hand = _rightHand.Get();
    if (!camera || !hand) return;
    const engine::Ray ray = camera->ScreenPointToRay(_lastTouchPos);
    engine::RaycastHit hit;
    engine::Vec3 target;
    if (engine::Physics::Raycast(ray, hit, AIM_RANGE, _throwTargetLayer)) {
        if (hit.collider->GetSceneObject().Layer() == LayerNo::BALL) return;  // a tap on a ball throws nothing
        target = hit.point;
    } else {
        target = camera->GetTransform().Position() + ray.direction.Normalized() * AIM_RANGE;
    }
    StartRoutine(hand->StartThrow(target, 0.0f));
}

void PlayerHandsTapToThrow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerHandsTapToThrow>("PlayerHandsTapToThrow")
        .Field("_throwTargetLayer", &PlayerHandsTapToThrow::_throwTargetLayer)
        .Field("_rightHand", &PlayerHandsTapToThrow::_rightHand)
        .Required()
        .Field("_rightHandIdlingPos", &PlayerHandsTapToThrow::_rightHandIdlingPos)
        .Required();
}

CATCHBACK_REGISTER_TYPE(PlayerHandsTapToThrow);

}  // namespace game
