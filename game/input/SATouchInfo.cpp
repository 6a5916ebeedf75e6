/*
 * Answers phase, position and movement from the engine's first touch, or from the mouse when touch
 * is not supported.
 */
#include "game/input/SATouchInfo.h"

#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace game {

namespace {
engine::Vec3 Flat(engine::Vec2 v) {
    return {v.x, v.y, 0.0f};
}
}  // namespace

bool SATouchInfo::IsEmulated() {
    // Asked every frame rather than fixed at start-up, so a touch screen found late (some
    // systems list it only after its first touch) still becomes the input.
    return !engine::Input::TouchSupported();
}

SATouchPhase SATouchInfo::GetPhase() {
    if (!IsEmulated()) {
        const engine::Touch* touch = engine::Input::GetTouch(0);
        // The cast goes by number, so both phase enums must keep matching values.
        return touch ? static_cast<SATouchPhase>(static_cast<int>(touch->phase)) : SATouchPhase::None;
    }
    // Tested before the held state, so the press frame reports Began. The stored position makes
    // the first movement count from the press point.
    if (engine::Input::MouseWentDown()) {
        _prebPosition = Flat(engine::Input::MousePosition());
        return SATouchPhase::Began;
    }
    if (engine::Input::MouseHeld()) return SATouchPhase::Moved;
    if (engine::Input::MouseWentUp()) return SATouchPhase::Ended;
    return SATouchPhase::None;
}

engine::Vec3 SATouchInfo::GetPosition() {
    if (!IsEmulated()) {
        const engine::Touch* touch = engine::Input::GetTouch(0);
        return touch ? Flat(touch->position) : engine::Vec3::Zero();
    }
    return GetPhase() != SATouchPhase::None ? Flat(engine::Input::MousePosition()) : engine::Vec3::Zero();
}

engine::Vec3 SATouchInfo::GetDeltaPosition() {
    if (!IsEmulated()) {
        const engine::Touch* touch = engine::Input::GetTouch(0);
        return touch ? Flat(touch->deltaPosition) : engine::Vec3::Zero();
    }
    if (GetPhase() == SATouchPhase::None) return engine::Vec3::Zero();
    const engine::Vec3 mouse = Flat(engine::Input::MousePosition());
    const engine::Vec3 delta = mouse - _prebPosition;
    // Reading uses up the movement: a press at x 100 with the mouse now at 130 gives 30, and a
    // second call in the same frame gives 0. Call it once per frame.
    _prebPosition = mouse;
    return delta;
}

}  // namespace game
