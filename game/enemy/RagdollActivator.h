#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Rigidbody;
class TypeRegistry;
}  // namespace engine

namespace game {

/// Lets an enemy's model fall as a ragdoll: its bodies are kinematic (animated) while the enemy
/// lives and are handed to physics when it dies.
class RagdollActivator : public engine::Behaviour {
  public:
    /// Makes every body of the model simulated, then stops the animation.
    void Apply();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdollRigidbodies;
};

}  // namespace game
