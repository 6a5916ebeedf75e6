#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem(Engine&) {
    _queue.reserve(32);
}

void InputSystem::QueuePointerDown(Vec2 position) {
    _queue.push_back({Kind::Down, position, Key::Unknown});
}
void InputSystem::QueuePointerMove(Vec2 position) {
    _queue.push_back({Kind::Move, position, Key::Unknown});
}
void InputSystem::QueuePointerUp(Vec2 position) {
    _queue.push_back({Kind::Up, position, Key::Unknown});
}
void InputSystem::QueueKey(Key key, bool down) {
    _queue.push_back({down ? Kind::KeyDown : Kind::KeyUp, {}, key});
}

void InputSystem::OnInput() {
    Vec2 previous = _position;
    _began = _ended = false;
    _keysDown.fill(false);
    // A press and release inside one frame still reports both edges, so a quick tap is never lost.
    for (const Event& e : _queue) {
        switch (e.kind) {
            case Kind::Down:
                _position = e.position;
                if (!_pressed) _began = true;
                _pressed = true;
                break;
            case Kind::Move:
                _position = e.position;
                break;
            case Kind::Up:
                _position = e.position;
                if (_pressed) _ended = true;
                _pressed = false;
                break;
            case Kind::KeyDown:
                if (!_keys[Index(e.key)]) _keysDown[Index(e.key)] = true;
                _keys[Index(e.key)] = true;
                break;
            case Kind::KeyUp:
                _keys[Index(e.key)] = false;
                break;
        }
    }
    _queue.clear();
    _delta = _position - previous;
}

namespace {
InputSystem& Sys() {
    return Engine::Current().GetSystem<InputSystem>();
}
}  // namespace

Vec2 Input::PointerPosition() {
    return Sys().PointerPosition();
}
Vec2 Input::PointerDelta() {
    return Sys().PointerDelta();
}
bool Input::PointerPressed() {
    return Sys().PointerPressed();
}
bool Input::PointerBegan() {
    return Sys().PointerBegan();
}
bool Input::PointerEnded() {
    return Sys().PointerEnded();
}
bool Input::GetKey(Key key) {
    return Sys().KeyHeld(key);
}
bool Input::GetKeyDown(Key key) {
    return Sys().KeyDown(key);
}

}  // namespace engine
