#pragma once

namespace game {

/// One of the player's abilities; the selection enables the chosen one.
class IPlayerAbility {
  public:
    virtual ~IPlayerAbility() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace game
