#pragma once

#include "engine/math/Vec3.h"
#include "game/core/SingletonComponent.h"
#include "game/input/SATouchPhase.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Turns the first touch (or the mouse standing in for it) into the one state every component
/// reads each frame: pressed, whether the press began on a window control, where it began and is
/// now, how far and which way it was dragged, and a drag origin pulled along behind the finger.
/// Announces BeginTouch and EndTouch on the input channel.
class InputManager : public SingletonComponent<InputManager> {
  public:
    /// Longest distance between the drag origin and the finger, as a fraction of the screen width.
    static constexpr float DRAG_MAX_FRACTION = 0.15f;

    SATouchPhase TouchPhase() const { return _touchPhase; }
    bool IsPressed() const { return _isPressed; }
    /// The current (or last) touch began over a window control.
    bool PressedOnGui() const { return _pressedOnGui; }
    bool PressedExceptGui() const { return _isPressed && !_pressedOnGui; }
    engine::Vec3 FirstTouchPos() const { return _firstTouchPos; }
    engine::Vec3 InputBasePos() const { return _inputBasePos; }
    engine::Vec3 CurrentTouchPos() const { return _currentTouchPos; }
    engine::Vec3 DeltaPosition() const { return _deltaPosition; }
    float DragDistance() const { return _dragDistance; }
    float DragDisFromInputPos() const { return _dragDisFromInputPos; }
    engine::Vec3 DragDirection() const { return _dragDirection; }
    engine::Vec3 DragDirFromInputPos() const { return _dragDirFromInputPos; }
    float DragAngle() const { return _dragAngle; }
    float DragAngleFromInputPos() const { return _dragAngleFromInputPos; }
    float DragMaxDistance() const { return _dragMaxDistance; }

    /// The angle of a screen direction in degrees: 0 up the screen, 90 right, in [0, 360).
    static float GetAngle(const engine::Vec3& direction);
    /// Whether a raycast-receiving window element is under the pointer.
    static bool IsPointerOverUI();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Reset();

    SATouchPhase _touchPhase = SATouchPhase::None;
    bool _isPressed = false;
    bool _pressedOnGui = false;
    engine::Vec3 _firstTouchPos{};
    engine::Vec3 _inputBasePos{};
    engine::Vec3 _currentTouchPos{};
    engine::Vec3 _deltaPosition{};
    float _dragDistance = 0.0f;
    float _dragDisFromInputPos = 0.0f;
    engine::Vec3 _dragDirection{};
    engine::Vec3 _dragDirFromInputPos{};
    float _dragAngle = 0.0f;
    float _dragAngleFromInputPos = 0.0f;
    float _dragMaxDistance = 0.0f;
};

}  // namespace game
