#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

namespace game {

class WoodScaffold;

/// On a falling part of a scaffold: tells the scaffold when its damage area touches an enemy.
class WoodScaffoldPart : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<WoodScaffold> _scaffoldParent;
};

}  // namespace game
