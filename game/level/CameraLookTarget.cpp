/*
 * Shifts an object's local position along the finger's direction while a touch moves, and tweens
 * it back to its starting place when the touch ends. Update handles the drag frame by frame and
 * the EndTouch event starts the return. Both work through _posResetTween, so a new press cancels a
 * return still in progress.
 */
#include "game/level/CameraLookTarget.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/InGameEvents.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerSetting.h"
#include "game/input/InputManager.h"

namespace game {

void CameraLookTarget::Awake() {
    _defaultPos = GetTransform().LocalPosition();
    InGameEvents::Subscribe(this);
}

void CameraLookTarget::OnDestroy() {
    InGameEvents::Dispose(this);
}

void CameraLookTarget::OnTriggerEvent(InputEventType eventType) {
    if (eventType != InputEventType::EndTouch) return;
    _posResetTween = engine::Tweens::MoveLocal(GetTransform(), _defaultPos, SPRING_BACK_SECONDS)
                         .SetEase(engine::Ease::OutCubic);
}

void CameraLookTarget::Update() {
    InputManager* input = InputManager::Instance();
    if (!input || !input->IsPressed() || input->PressedOnGui()) return;
    // Killed before the check for movement, so a finger that is down but still also halts the
    // return; left running, the tween and the drag would both write the local position.
    _posResetTween.Kill();
    _posResetTween = {};
    if (input->TouchPhase() != SATouchPhase::Moved) return;
    GameSetting* settings = GameSetting::Instance();
    const float sensitivity = settings ? settings->Player().HandDragSensitivity() : 0.0f;
    // A constant speed in the direction the finger moves, however fast it moves.
    const engine::Vec3 direction = input->DeltaPosition().Normalized();
    // With a sensitivity of 2 and a frame of 0.02 s the step is 0.04 units.
    const float step = sensitivity * engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3(direction.x * step, direction.y * step, 0.0f));
}

void CameraLookTarget::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<CameraLookTarget>("CameraLookTarget");
}

CATCHBACK_REGISTER_TYPE(CameraLookTarget);

}  // namespace game
