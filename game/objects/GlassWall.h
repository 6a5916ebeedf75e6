#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
class SceneObject;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A glass pane that shatters into its pre-broken pieces when a player's ball or a blast hits it.
/// Its pane's colliders lie on the barricade layer with the tag "GlassWall".
class GlassWall : public engine::Behaviour {
  public:
    /// Swaps the pane for its pieces and sends every piece off with a push and a spin of its own.
    /// A second hit pushes the pieces again.
    void OnHitBall();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::SceneObject> _defaultWallModel;
    engine::Ref<engine::SceneObject> _brokenModels;
    std::vector<engine::Ref<engine::Rigidbody>> _partRigidbodies;
};

}  // namespace game
