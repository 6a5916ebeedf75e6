#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ball/IInteractiveObject.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A wooden structure that collapses when a ball or a blast hits it: its supports vanish, its
/// parts fall with a push and a spin each, and for five seconds a falling part hurts the enemies
/// it touches; then the wreck freezes where it lies.
class WoodScaffold : public engine::Behaviour, public IInteractiveObject {
  public:
    /// Seconds the parts fall and hurt before they freeze.
    static constexpr float FALL_SECONDS = 5.0f;

    void OnHitBall() override;
    void SetDamageAreaEnabled(bool isEnabled);
    /// A falling part touched `collider`: an enemy there takes one damage.
    void PartsCollisionDetected(engine::Collider& collider);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    std::vector<engine::Ref<engine::SceneObject>> _groundColliders;
    std::vector<engine::Ref<engine::Collider>> _damageAreas;
    std::vector<engine::Ref<engine::Rigidbody>> _partRigidbodies;
};

}  // namespace game
