#pragma once

#include "engine/assets/Resource.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Input tuning of the player (settings asset "PlayerSetting").
class PlayerSetting : public engine::Resource {
  public:
    /// Throw strength (authored, not read by the game).
    float ThrowPower() const { return _throwPower; }
    /// How far the camera look target moves per pixel of finger movement.
    float HandDragSensitivity() const { return _handDragSensitivity; }
    /// Charge time of a powered throw (authored, not read by the game).
    float PowerChargeDuration() const { return _powerChargeDuration; }
    /// Reticle movement per pixel of finger movement.
    float ReticleDragSensitivity() const { return _reticleDragSensitivity; }

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    float _throwPower = 0.0f;
    float _handDragSensitivity = 0.0f;
    float _powerChargeDuration = 0.0f;
    float _reticleDragSensitivity = 0.0f;
};

}  // namespace game
