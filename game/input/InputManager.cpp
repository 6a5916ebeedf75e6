/*
 * Polls the tracked touch once per frame, derives the drag values from it and announces the start
 * and end of a press. Update stores the results in members that other code reads through getters,
 * so they hold until the next Update. Two origins are kept: the fixed point of the press, and a
 * base that follows the finger at a limited distance.
 */
#include "game/input/InputManager.h"

#include <cmath>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/core/InGameEvents.h"
#include "game/input/SATouchInfo.h"

namespace game {

void InputManager::Awake() {
    SingletonComponent<InputManager>::Awake();
    // Only the object that is the instance after the base Awake sets the limit; on a screen 1080
    // pixels wide it is 162.
    if (Instance() == this)
        _dragMaxDistance = static_cast<float>(engine::Screen::Width()) * DRAG_MAX_FRACTION;
}

float InputManager::GetAngle(const engine::Vec3& direction) {
    // Passing x before y measures the angle clockwise from up: (1, 0) gives 90, and (-1, 0) gives
    // -90, which becomes 270.
    float angle = std::atan2(direction.x, direction.y) * 57.29578f;
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

bool InputManager::IsPointerOverUI() {
    static std::vector<engine::RaycastResult> hits;  // reused: a press must not allocate
    engine::EventSystem::Raycast(engine::Input::PointerPosition(), hits);
    return !hits.empty();
}

void InputManager::Reset() {
    _isPressed = false;
    _firstTouchPos = _inputBasePos = _currentTouchPos = _deltaPosition = engine::Vec3::Zero();
    _dragDirection = _dragDirFromInputPos = engine::Vec3::Zero();
    _dragDistance = _dragDisFromInputPos = _dragAngle = _dragAngleFromInputPos = 0.0f;
}

void InputManager::Update() {
    _touchPhase = SATouchInfo::GetPhase();
    switch (SATouchInfo::GetPhase()) {
        case SATouchPhase::Began:
            _isPressed = true;
            _firstTouchPos = _inputBasePos = _currentTouchPos = SATouchInfo::GetPosition();
            // Listeners called here still read the PressedOnGui value of the previous press.
            InGameEvents::Trigger(InputEventType::BeginTouch);
            // Known only after the BeginTouch listeners ran.
            _pressedOnGui = IsPointerOverUI();
            break;
        case SATouchPhase::Moved: {
            _currentTouchPos = SATouchInfo::GetPosition();
            _deltaPosition = SATouchInfo::GetDeltaPosition();
            _dragDistance = engine::Vec3::Distance(_firstTouchPos, _currentTouchPos);
            // With a limit of 162 and the finger 200 from the base, this stays 200 for the frame
            // while the base moves 38 towards the finger.
            _dragDisFromInputPos = engine::Vec3::Distance(_inputBasePos, _currentTouchPos);
            _dragDirection = _currentTouchPos - _firstTouchPos;
            _dragDirFromInputPos = _currentTouchPos - _inputBasePos;
            _dragAngle = GetAngle(_dragDirection);
            _dragAngleFromInputPos = GetAngle(_dragDirFromInputPos);
            // The values of this frame were taken before the origin is pulled along.
            if (_dragDisFromInputPos > _dragMaxDistance)
                _inputBasePos = _currentTouchPos - _dragDirFromInputPos.Normalized() * _dragMaxDistance;
            break;
        }
        case SATouchPhase::Stationary:
            break;
        case SATouchPhase::Ended:
            // Cleared before the event, so EndTouch listeners read no press and zero drag values.
            Reset();
            InGameEvents::Trigger(InputEventType::EndTouch);
            break;
        // A cancelled touch clears the state without announcing EndTouch.
        case SATouchPhase::Canceled:
        case SATouchPhase::None:
            Reset();
            break;
    }
}

void InputManager::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<InputManager>("InputManager");
}

CATCHBACK_REGISTER_TYPE(InputManager);

}  // namespace game
