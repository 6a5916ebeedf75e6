#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The invisible box the player walks into to start the next phase; it fires once.
class PhaseTrigger : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
