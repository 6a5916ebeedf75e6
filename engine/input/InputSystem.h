#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"
#include "engine/runtime/Engine.h"

namespace engine {

/// The per-engine pointer (one finger or the mouse) and key state. The platform, or a test,
/// queues raw events at any time; they are applied once per frame in the input step, so every
/// component sees the same state for a whole frame.
class InputSystem : public EngineSystem {
  public:
    explicit InputSystem(Engine& engine);

    /// Queues the pointer going down at a position (pixels, origin bottom left).
    void QueuePointerDown(Vec2 position);
    /// Queues a pointer move.
    void QueuePointerMove(Vec2 position);
    /// Queues the pointer going up at a position.
    void QueuePointerUp(Vec2 position);
    /// Queues a key going down or up.
    void QueueKey(Key key, bool down);

    /// Pointer position this frame.
    Vec2 PointerPosition() const { return _position; }
    /// Movement of the pointer since the previous frame.
    Vec2 PointerDelta() const { return _delta; }
    /// Whether the pointer is down at the end of this frame's events.
    bool PointerPressed() const { return _pressed; }
    /// Whether the pointer went down during this frame.
    bool PointerBegan() const { return _began; }
    /// Whether the pointer went up during this frame.
    bool PointerEnded() const { return _ended; }
    /// Whether a key is held.
    bool KeyHeld(Key key) const { return _keys[Index(key)]; }
    /// Whether a key went down this frame.
    bool KeyDown(Key key) const { return _keysDown[Index(key)]; }

    void OnInput() override;
    /// Before every other system, so physics and UI read this frame's pointer.
    int Order() const override { return -1000; }

  private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        Vec2 position;
        Key key;
    };
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }

    std::vector<Event> _queue;
    Vec2 _position{};
    Vec2 _delta{};
    bool _pressed = false;
    bool _began = false;
    bool _ended = false;
    static constexpr std::size_t KEY_COUNT = 10;
    std::array<bool, KEY_COUNT> _keys{};
    std::array<bool, KEY_COUNT> _keysDown{};
};

}  // namespace engine
