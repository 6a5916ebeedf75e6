#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
class TypeRegistry;
}  // namespace engine

namespace game {

/// Extra gravity of its own for a body (the ball's feel in the air), added every physics step on
/// top of the world's while UseGravity is on. Mass does not matter.
class LocalGravity : public engine::Behaviour {
  public:
    /// Acceleration along world up in units per second squared (negative pulls down).
    float Gravity() const { return _gravity; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void FixedUpdate() override;

  private:
    float _gravity = 0.0f;
    bool _useGravity = true;
    engine::Ref<engine::Rigidbody> _rb;
};

}  // namespace game
