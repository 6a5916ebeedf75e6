#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputScriptWriter.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"
#include "engine/runtime/Engine.h"

namespace engine {

/// The per-engine touches, mouse and keys. The platform, the scripted finger or a test queues raw
/// events at any time; they are applied once per frame in the input step, so every component
/// sees the same state for a whole frame.
///
/// Touches: each finger gets the lowest free touch number and keeps it until it lifts. Began,
/// Ended and Canceled are each reported for exactly one frame: an up that arrives in the frame its
/// finger went down, or a down for a number still ending this frame, waits for the next frame.
/// The primary pointer is touch 0 when touch is the primary input (a touch screen, or a scripted
/// finger), else the left mouse button. On a touch screen the mouse also acts as a finger, so it
/// keeps working there; while a script plays, only the script's finger touches.
class InputSystem : public EngineSystem {
  public:
    /// The device id of the scripted finger's events.
    static constexpr std::int64_t SCRIPTED_DEVICE = -2;
    /// The device id of the finger the mouse makes on a touch screen.
    static constexpr std::int64_t MOUSE_DEVICE = -3;

    explicit InputSystem(Engine& engine);

    /// Queues the left mouse button going down at a position (pixels, origin bottom left).
    void QueueMouseDown(Vec2 position);
    /// Queues a mouse move.
    void QueueMouseMove(Vec2 position);
    /// Queues the left mouse button going up at a position.
    void QueueMouseUp(Vec2 position);
    /// The mouse calls under their older names, kept for the callers that use them.
    void QueuePointerDown(Vec2 position) { QueueMouseDown(position); }
    void QueuePointerMove(Vec2 position) { QueueMouseMove(position); }
    void QueuePointerUp(Vec2 position) { QueueMouseUp(position); }

    /// Queues a finger going down on a touch device; ids are the platform's.
    void QueueFingerDown(std::int64_t device, std::int64_t finger, Vec2 position);
    /// Queues a finger moving.
    void QueueFingerMove(std::int64_t device, std::int64_t finger, Vec2 position);
    /// Queues a finger lifting at a position.
    void QueueFingerUp(std::int64_t device, std::int64_t finger, Vec2 position);
    /// Queues the system taking a finger's touch away at a position.
    void QueueFingerCancel(std::int64_t device, std::int64_t finger, Vec2 position);
    /// Queues the loss of every touch in progress (the window lost focus): each is Canceled.
    void QueueCancelAllTouches();
    /// Queues a key going down or up.
    void QueueKey(Key key, bool down);

    /// Tells whether the screen takes touches (the platform sets it).
    void SetTouchScreen(bool present) { _touchScreen = present; }
    /// Plays the script with the scripted finger (finger 0 of SCRIPTED_DEVICE), each step queued
    /// at the start of its frame; touch becomes the primary input.
    void PlayScript(InputScript script);
    /// Records the primary pointer from the next input step on, as a script that replays it.
    void RecordTo(std::unique_ptr<InputScriptWriter> writer);
    /// The recorder, or null.
    const InputScriptWriter* Recorder() const { return _recorder.get(); }

    /// Whether touch is the primary input: a touch screen, or a scripted finger.
    bool TouchSupported() const { return _touchScreen || _scripted; }
    /// The touches of this frame in touch-number order (down, or ended or cancelled this frame).
    const std::vector<Touch>& Touches() const { return _touches; }
    /// The touch with that number this frame, or null.
    const Touch* FindTouch(int index) const;

    /// Primary pointer position this frame (kept after it lifts).
    Vec2 PointerPosition() const { return _pointer.position; }
    /// Movement of the primary pointer since the previous frame.
    Vec2 PointerDelta() const { return _pointer.delta; }
    /// Whether the primary pointer is down at the end of this frame's events.
    bool PointerPressed() const { return _pointer.pressed; }
    /// Whether it went down during this frame.
    bool PointerBegan() const { return _pointer.began; }
    /// Whether it went up (or was cancelled) during this frame.
    bool PointerEnded() const { return _pointer.ended; }
    /// Whether the system took it away this frame (PointerEnded is true too).
    bool PointerCanceled() const { return _pointer.canceled; }

    /// Mouse position this frame.
    Vec2 MousePosition() const { return _mouse.position; }
    /// Whether the left button is held.
    bool MouseHeld() const { return _mouse.pressed; }
    /// Whether the left button went down this frame.
    bool MouseWentDown() const { return _mouse.began; }
    /// Whether the left button went up this frame.
    bool MouseWentUp() const { return _mouse.ended; }

    /// Whether a key is held.
    bool KeyHeld(Key key) const { return _keys[Index(key)]; }
    /// Whether a key went down this frame.
    bool KeyDown(Key key) const { return _keysDown[Index(key)]; }
    /// Whether a key went up this frame (a key pressed and released within one frame reports
    /// both edges, like a quick mouse click).
    bool KeyUp(Key key) const { return _keysUp[Index(key)]; }

    void OnInput() override;
    /// Before every other system, so physics and UI read this frame's input.
    int Order() const override { return -1000; }

  private:
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        CancelAll,
        KeyDown,
        KeyUp
    };
    struct Event {
        Kind kind;
        Vec2 position;
        std::int64_t device = 0;
        std::int64_t finger = 0;
        Key key = Key::Unknown;
    };
    struct Slot {
        bool used = false;
        std::int64_t device = 0;
        std::int64_t finger = 0;
        Vec2 position{};
        Vec2 previous{};
        TouchPhase phase = TouchPhase::Began;
    };
    struct PointerState {
        Vec2 position{};
        Vec2 delta{};
        bool pressed = false;
        bool began = false;
        bool ended = false;
        bool canceled = false;
    };
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static bool IsEnding(const Slot& s) {
        return s.phase == TouchPhase::Ended || s.phase == TouchPhase::Canceled;
    }

    void QueueScriptSteps();
    void BeginTouchFrame();
    void ApplyMouse(const Event& e);
    /// False when the event must wait for the next frame.
    bool ApplyFinger(const Event& e);
    void EndTouchFrame();
    void UpdatePointer();
    void Record();
    Vec2 OnScreen(Vec2 p) const;
    Slot* FindSlot(std::int64_t device, std::int64_t finger);
    bool Waits(std::int64_t device, std::int64_t finger) const;

    Engine& _engine;
    std::vector<Event> _queue;
    std::vector<Event> _waiting;
    std::vector<Slot> _slots;
    std::vector<Touch> _touches;
    PointerState _pointer;
    PointerState _mouse;
    bool _touchScreen = false;
    bool _scripted = false;
    InputScript _script;
    std::size_t _nextStep = 0;
    std::unique_ptr<InputScriptWriter> _recorder;
    bool _recorderHeader = false;
    bool _recorderDown = false;
    static constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);
    std::array<bool, KEY_COUNT> _keys{};
    std::array<bool, KEY_COUNT> _keysDown{};
    std::array<bool, KEY_COUNT> _keysUp{};
};

}  // namespace engine
