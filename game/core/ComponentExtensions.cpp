/*
 * Forwards to the component's own delayed call, moving the action in and returning the routine's
 * handle.
 */
#include "game/core/ComponentExtensions.h"

namespace game {

engine::RoutineHandle ComponentExtensions::ExecWithDelay(engine::Component& component, float delay,
                                                         std::function<void()> action) {
    return component.ExecWithDelay(delay, std::move(action));
}

}  // namespace game
