#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// A point on an enemy or an object that the aim can lock on to and homing balls fly at. It sits
/// on a child with a collider on the lock-on layer; its owner decides when it may be locked.
class LockOnTarget : public engine::Behaviour {
  public:
    /// The aim holds this target (written by the owner's OnLocked/OnUnlocked).
    bool IsLocked() const { return _isLocked; }
    void SetIsLocked(bool locked) { _isLocked = locked; }
    /// The aim may lock it (an enemy from when it starts acting, a drum until it explodes).
    bool Lockable() const { return _lockable; }
    void SetLockable(bool lockable) { _lockable = lockable; }

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    bool _isLocked = false;
    bool _lockable = false;
};

}  // namespace game
