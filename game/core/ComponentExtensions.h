#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace game {

/// Helpers on components.
class ComponentExtensions {
  public:
    /// Runs `action` once after `delay` seconds of game time, as a routine owned by `component`:
    /// it never runs if the component's object is destroyed or deactivated first, and a delay
    /// of 0 runs it one frame later.
    static engine::RoutineHandle ExecWithDelay(engine::Component& component, float delay,
                                               std::function<void()> action);
};

}  // namespace game
