/*
 * Turns raw mouse, finger and key events into one steady state per frame and serves it through the
 * static Input calls. The Queue calls append to _queue; OnInput applies those events in order to
 * the mouse, the finger slots and the keys, then derives the touch list, the primary pointer and
 * the recording from the result. Finger events that cannot be shown yet move to _waiting, which
 * becomes the head of the next queue. Getters read what the last OnInput left, so a queued event
 * stays invisible until the next one.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : _engine(engine) {
    _queue.reserve(64);
    _waiting.reserve(64);
    _slots.reserve(10);
    _touches.reserve(10);
}

void InputSystem::QueueMouseDown(Vec2 position) {
    _queue.push_back({Kind::MouseDown, position});
}
void InputSystem::QueueMouseMove(Vec2 position) {
    _queue.push_back({Kind::MouseMove, position});
}
void InputSystem::QueueMouseUp(Vec2 position) {
    _queue.push_back({Kind::MouseUp, position});
}
void InputSystem::QueueFingerDown(std::int64_t device, std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerDown, position, device, finger});
}
void InputSystem::QueueFingerMove(std::int64_t device, std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerMove, position, device, finger});
}
void InputSystem::QueueFingerUp(std::int64_t device, std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerUp, position, device, finger});
}
void InputSystem::QueueFingerCancel(std::int64_t device, std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerCancel, position, device, finger});
}
void InputSystem::QueueCancelAllTouches() {
    _queue.push_back({Kind::CancelAll, {}});
}
void InputSystem::QueueKey(Key key, bool down) {
    _queue.push_back({down ? Kind::KeyDown : Kind::KeyUp, {}, 0, 0, key});
}

// Steps are matched against the engine's frame count, not the moment of this call, so steps for
// frames already past are all queued at the next OnInput.
void InputSystem::PlayScript(InputScript script) {
    _script = std::move(script);
    _nextStep = 0;
    _scripted = true;
}

// Both flags are reset so that a new writer gets its own header and starts with its finger up. A
// null writer stops the recording.
void InputSystem::RecordTo(std::unique_ptr<InputScriptWriter> writer) {
    _recorder = std::move(writer);
    _recorderHeader = false;
    _recorderDown = false;
}

// Searches by number because the list can have gaps: with touches 0 and 2 down, touch 2 sits at
// position 1.
const Touch* InputSystem::FindTouch(int index) const {
    for (const Touch& t : _touches)
        if (t.index == index) return &t;
    return nullptr;
}

// The order of steps matters. Script steps are queued before the loop, since growing _queue inside
// it would invalidate the iteration, and old touch phases are retired before new events set
// theirs. UpdatePointer needs the finished touch list, and Record needs the finished pointer.
void InputSystem::OnInput() {
    _keysDown.fill(false);
    _keysUp.fill(false);
    const Vec2 mouseBefore = _mouse.position;
    _mouse.began = _mouse.ended = false;
    QueueScriptSteps();
    BeginTouchFrame();

    // A mouse press and release inside one frame still reports both edges, so a quick click is
    // never lost; touches report one phase a frame, so their later edges wait in `_waiting`.
    _waiting.clear();
    for (const Event& e : _queue) {
        switch (e.kind) {
            case Kind::MouseDown:
            case Kind::MouseMove:
            case Kind::MouseUp:
                ApplyMouse(e);
                break;
            case Kind::FingerDown:
            case Kind::FingerMove:
            case Kind::FingerUp:
            case Kind::FingerCancel:
                // Once one event of a finger waits, the rest of that finger's events wait behind it.
                if (Waits(e.device, e.finger) || !ApplyFinger(e)) _waiting.push_back(e);
                break;
            case Kind::CancelAll:
                for (Slot& s : _slots) {
                    if (!s.used || IsEnding(s)) continue;
                    // A touch that began this frame must show Began first, and one with waiting
                    // events must go through those first, so in both cases the cancel joins
                    // _waiting.
                    if (s.phase == TouchPhase::Began || Waits(s.device, s.finger))
                        _waiting.push_back({Kind::FingerCancel, s.position, s.device, s.finger});
                    else
                        s.phase = TouchPhase::Canceled;
                }
                break;
            case Kind::KeyDown:
                // An edge needs a change of state, so repeated down events for a held key do not
                // report it again.
                if (!_keys[Index(e.key)]) _keysDown[Index(e.key)] = true;
                _keys[Index(e.key)] = true;
                break;
            case Kind::KeyUp:
                if (_keys[Index(e.key)]) _keysUp[Index(e.key)] = true;
                _keys[Index(e.key)] = false;
                break;
        }
    }
    // What waits goes first next frame, ahead of anything queued in between.
    _queue.swap(_waiting);
    _waiting.clear();

    // Measured over the whole frame: moves from x 10 to 14 and back to 12 give a delta of 2.
    _mouse.delta = _mouse.position - mouseBefore;
    EndTouchFrame();
    UpdatePointer();
    Record();
}

void InputSystem::QueueScriptSteps() {
    if (!_scripted) return;
    const std::vector<InputStep>& steps = _script.Steps();
    const std::uint64_t frame = _engine.FrameCount();
    const int w = Screen::Width(), h = Screen::Height();
    // Using <= queues several steps of one frame together, in file order, and also catches up on
    // overdue ones.
    while (_nextStep < steps.size() && steps[_nextStep].frame <= frame) {
        const InputStep& s = steps[_nextStep++];
        const Vec2 p(InputScript::ToPixels(s.x, w), InputScript::ToPixels(s.y, h));
        switch (s.action) {
            case FingerAction::Down:
                QueueFingerDown(SCRIPTED_DEVICE, 0, p);
                break;
            case FingerAction::Move:
                QueueFingerMove(SCRIPTED_DEVICE, 0, p);
                break;
            case FingerAction::Up:
                QueueFingerUp(SCRIPTED_DEVICE, 0, p);
                break;
            case FingerAction::Cancel:
                QueueFingerCancel(SCRIPTED_DEVICE, 0, p);
                break;
        }
    }
}

void InputSystem::BeginTouchFrame() {
    for (Slot& s : _slots) {
        if (!s.used) continue;
        // The ending phase was listed in _touches last frame, so the slot can be freed now, before
        // this frame's events look for a number.
        if (IsEnding(s)) {
            s.used = false;  // its last frame was the previous one
            continue;
        }
        s.previous = s.position;
        s.phase = TouchPhase::Stationary;  // Moved once the frame's events have moved it
    }
}

void InputSystem::ApplyMouse(const Event& e) {
    const Vec2 p = OnScreen(e.position);
    _mouse.position = p;
    Kind finger = Kind::FingerMove;
    if (e.kind == Kind::MouseDown) {
        if (!_mouse.pressed) _mouse.began = true;
        _mouse.pressed = true;
        finger = Kind::FingerDown;
    } else if (e.kind == Kind::MouseUp) {
        // A release without a press still moves the mouse position but reports no edge and makes
        // no finger event.
        if (!_mouse.pressed) return;
        _mouse.ended = true;
        _mouse.pressed = false;
        finger = Kind::FingerUp;
    } else if (!_mouse.pressed) {
        return;
    }
    // On a touch screen the game reads touches, so the held mouse is a finger there too.
    if (_touchScreen && !_scripted) {
        Event f{finger, p, MOUSE_DEVICE, 0};
        // Applied directly instead of queued, since OnInput is iterating _queue at this point; the
        // wait rule is the one it uses for real fingers.
        if (Waits(f.device, f.finger) || !ApplyFinger(f)) _waiting.push_back(f);
    }
}

// Each phase needs its own frame. If a finger goes down, up and down again in frame 10, frame 10
// shows Began while the other two events wait; frame 11 shows Ended and the second down waits once
// more; frame 12 shows Began again.
bool InputSystem::ApplyFinger(const Event& e) {
    if (_scripted && e.device != SCRIPTED_DEVICE) return true;  // a replay is not disturbed: dropped
    const Vec2 p = OnScreen(e.position);
    Slot* s = FindSlot(e.device, e.finger);
    switch (e.kind) {
        case Kind::FingerDown: {
            if (s && !IsEnding(*s)) {
                s->position = p;  // a repeated down: the finger is there already
                return true;
            }
            if (s) return false;  // the same finger lifted this frame: its new touch begins next frame
            // Finds the first slot that is free or ending. With slot 0 ending and slot 1 free, i
            // stops at 0 and the down waits, and BeginTouchFrame frees slot 0 next frame.
            std::size_t i = 0;
            while (i < _slots.size() && _slots[i].used && !IsEnding(_slots[i]))
                ++i;
            // The lowest number is still ending this frame: take it next frame rather than a higher
            // one, so a finger that comes down alone is always touch 0.
            if (i < _slots.size() && _slots[i].used) return false;
            if (i == _slots.size()) _slots.emplace_back();
            _slots[i] = Slot{true, e.device, e.finger, p, p, TouchPhase::Began};
            return true;
        }
        case Kind::FingerMove:
            if (s && !IsEnding(*s)) s->position = p;
            return true;
        case Kind::FingerUp:
        case Kind::FingerCancel:
            if (!s || IsEnding(*s)) return true;              // no such touch: nothing to end
            if (s->phase == TouchPhase::Began) return false;  // Began keeps its frame
            s->position = p;
            s->phase = e.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

void InputSystem::EndTouchFrame() {
    _touches.clear();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (!s.used) continue;
        // Only a Stationary touch can become Moved, so Began, Ended and Canceled are never
        // overwritten. A finger that moves away and returns within the frame stays Stationary.
        if (s.phase == TouchPhase::Stationary && s.position != s.previous) s.phase = TouchPhase::Moved;
        // A finger that lands at x 100 and slides to 110 in its first frame reports position 110
        // with no delta; the next frame measures from 110.
        const Vec2 delta = s.phase == TouchPhase::Began ? Vec2{} : s.position - s.previous;
        _touches.push_back({static_cast<int>(i), s.finger, s.position, delta, s.phase});
    }
}

// Without touch the pointer is a plain copy of the mouse, whose canceled flag is never set.
void InputSystem::UpdatePointer() {
    if (!TouchSupported()) {
        _pointer = _mouse;
        return;
    }
    const Touch* t = FindTouch(0);
    _pointer.began = t && t->phase == TouchPhase::Began;
    _pointer.canceled = t && t->phase == TouchPhase::Canceled;
    _pointer.ended = t && (t->phase == TouchPhase::Ended || _pointer.canceled);
    _pointer.pressed = t && !_pointer.ended;
    _pointer.delta = t ? t->deltaPosition : Vec2{};
    // Without touch 0 the flags and delta above are cleared, but the last position is kept.
    if (t) _pointer.position = t->position;
}

void InputSystem::Record() {
    if (!_recorder) return;
    const int w = Screen::Width(), h = Screen::Height();
    // The header waits until the first recorded frame so that it carries the screen size of that
    // moment.
    if (!_recorderHeader) {
        _recorder->WriteHeader(w, h);
        _recorderHeader = true;
    }
    const std::uint64_t frame = _engine.FrameCount();
    auto write = [&](FingerAction action) { _recorder->Write(frame, action, _pointer.position, w, h); };
    // The written steps always make sense for one finger, even when recording starts mid-press.
    auto down = [&] {
        // InputScript::Parse refuses a second down without an up between, so a press still open in
        // the recording is closed first.
        if (_recorderDown) write(FingerAction::Up);
        write(FingerAction::Down);
        _recorderDown = true;
    };
    auto up = [&](FingerAction action) {
        if (_recorderDown) write(action);
        _recorderDown = false;
    };
    const PointerState& p = _pointer;
    // The pressed flag tells the order of the two edges: after a press and then a release it is
    // false, and the code below writes down and then up.
    if (p.began && p.ended && p.pressed) {  // the mouse lifted and pressed again within the frame
        up(FingerAction::Up);
        down();
        return;
    }
    if (p.began)
        down();
    else if (p.pressed && !_recorderDown)
        down();
    else if (p.pressed && p.delta != Vec2{})
        write(FingerAction::Move);
    // The up carries the final position, so movement in the release frame needs no move line of
    // its own.
    if (p.ended) up(p.canceled ? FingerAction::Cancel : FingerAction::Up);
}

Vec2 InputSystem::OnScreen(Vec2 p) const {
    // A mouse dragged out of the window still reports positions; the pointer stays on the screen.
    return {std::clamp(p.x, 0.0f, static_cast<float>(Screen::Width())),
            std::clamp(p.y, 0.0f, static_cast<float>(Screen::Height()))};
}

// Slots that are ending are still found, so callers must test IsEnding before they treat the
// finger as down.
InputSystem::Slot* InputSystem::FindSlot(std::int64_t device, std::int64_t finger) {
    for (Slot& s : _slots)
        if (s.used && s.device == device && s.finger == finger) return &s;
    return nullptr;
}

bool InputSystem::Waits(std::int64_t device, std::int64_t finger) const {
    // The range test relies on Kind listing FingerDown to FingerCancel next to each other; a kind
    // added between them would count as a finger event.
    for (const Event& w : _waiting)
        if (w.kind >= Kind::FingerDown && w.kind <= Kind::FingerCancel && w.device == device &&
            w.finger == finger)
            return true;
    return false;
}

namespace {
// Looked up on each call, so the answers follow whichever engine is current; there must be one.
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
bool Input::PointerCanceled() {
    return Sys().PointerCanceled();
}
bool Input::TouchSupported() {
    return Sys().TouchSupported();
}
int Input::TouchCount() {
    return static_cast<int>(Sys().Touches().size());
}
// The pointer leads into the list OnInput rebuilds each frame, so copy the Touch to keep it
// longer.
const Touch* Input::GetTouch(int index) {
    return Sys().FindTouch(index);
}
const std::vector<Touch>& Input::Touches() {
    return Sys().Touches();
}
Vec2 Input::MousePosition() {
    return Sys().MousePosition();
}
bool Input::MouseHeld() {
    return Sys().MouseHeld();
}
bool Input::MouseWentDown() {
    return Sys().MouseWentDown();
}
bool Input::MouseWentUp() {
    return Sys().MouseWentUp();
}
bool Input::GetKey(Key key) {
    return Sys().KeyHeld(key);
}
bool Input::GetKeyDown(Key key) {
    return Sys().KeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return Sys().KeyUp(key);
}

}  // namespace engine
