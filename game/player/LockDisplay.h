#pragma once

#include "engine/scene/Ref.h"

namespace engine {
class Behaviour;
class Outline;
}  // namespace engine

namespace game {

class AimMarker;
class LockOnTarget;

/// How a lockable thing (an enemy, a drum) shows its lock: its target's locked flag, and the
/// outline and aim marker below it. Both are hidden when the display is attached; a lock shows
/// them, an unlock hides them at once or after HIDE_DELAY through the owner's delayed call
/// "HideAimUI" (which a new lock's later unlock replaces).
class LockDisplay {
  public:
    static constexpr float HIDE_DELAY = 0.5f;

    /// Finds the outline and marker below `owner` and hides them; `target` is the owner's.
    void Attach(engine::Behaviour& owner, LockOnTarget* target);
    void Locked();
    void Unlocked(engine::Behaviour& owner, bool instantly);
    /// Hides the outline and the marker.
    void Hide();

  private:
    engine::Ref<LockOnTarget> _target;
    engine::Ref<engine::Outline> _outline;
    engine::Ref<AimMarker> _marker;
};

}  // namespace game
