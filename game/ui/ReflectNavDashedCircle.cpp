/*
 * Keeps one flag, whether a finger is on the circle, from three sources: touches and mouse polled
 * each frame, pointer enter and exit, and the EndTouch event. A press that begins on the circle or
 * an enter while pressed sets the flag; EndTouch or an exit while nothing is pressed clears it.
 */
#include "game/ui/ReflectNavDashedCircle.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InGameEvents.h"
#include "game/input/InputManager.h"

namespace game {

namespace {
// Without an input manager nothing counts as pressed, so an enter leaves the flag alone and an
// exit clears it.
bool Pressed() {
    InputManager* input = InputManager::Instance();
    return input && input->IsPressed();
}
}  // namespace

void ReflectNavDashedCircle::Awake() {
    // Room for 16 hits is set aside once, so raycasts within that size need not grow the list.
    _results.reserve(16);
    InGameEvents::Subscribe(this);
}

void ReflectNavDashedCircle::OnDestroy() {
    InGameEvents::Dispose(this);
}

void ReflectNavDashedCircle::Update() {
    // Only the frame in which a touch begins is tested here; a finger that slides onto the circle
    // later is left to OnPointerEnter.
    for (const engine::Touch& touch : engine::Input::Touches())
        if (touch.phase == engine::TouchPhase::Began && IsPointerOverUIObject(touch.position)) {
            _onFingerOver = true;
            return;
        }
    // Without a touch screen the mouse is the finger.
    if (!engine::Input::TouchSupported() && engine::Input::MouseWentDown() &&
        IsPointerOverUIObject(engine::Input::MousePosition()))
        _onFingerOver = true;
}

bool ReflectNavDashedCircle::IsPointerOverUIObject(engine::Vec2 screenPosition) {
    engine::EventSystem::Raycast(screenPosition, _results);
    const std::string& name = GetSceneObject().Name();
    for (const engine::RaycastResult& hit : _results)
        if (engine::SceneObject* object = hit.object.Get(); object && object->Name() == name) return true;
    _results.clear();
    return false;
}

void ReflectNavDashedCircle::OnTriggerEvent(InputEventType eventType) {
    if (eventType == InputEventType::EndTouch) _onFingerOver = false;
}

void ReflectNavDashedCircle::OnPointerEnter(const engine::PointerEventData&) {
    if (Pressed()) _onFingerOver = true;
}

void ReflectNavDashedCircle::OnPointerExit(const engine::PointerEventData&) {
    if (!Pressed()) _onFingerOver = false;
}

void ReflectNavDashedCircle::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ReflectNavDashedCircle>("ReflectNavDashedCircle").Requires<engine::RectTransform>();
}

CATCHBACK_REGISTER_TYPE(ReflectNavDashedCircle);

}  // namespace game
