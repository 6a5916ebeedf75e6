#pragma once

namespace game {

/// An object that reacts when a player's ball strikes it or a blast reaches it (oil drums,
/// wood scaffolds).
class IInteractiveObject {
  public:
    virtual ~IInteractiveObject() = default;
    /// Struck by a player's ball or reached by a blast.
    virtual void OnHitBall() = 0;
};

}  // namespace game
