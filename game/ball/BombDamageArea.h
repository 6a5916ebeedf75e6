#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The blast volume of a bomb or an oil drum: while its trigger is on, every enemy collider it
/// touches takes one damage, interactive objects go off, movable props are knocked away and
/// glass breaks. Its object is tagged "BombDamageArea", which throws killed enemies away from it.
class BombDamageArea : public engine::Behaviour {
  public:
    void SetColliderEnabled(bool isEnabled);
    engine::Collider* TriggerCollider() const { return _triggerCollider.Get(); }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<engine::Collider> _triggerCollider;
};

}  // namespace game
