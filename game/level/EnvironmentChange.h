#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class TypeRegistry;
class Water;
}  // namespace engine

namespace game {

/// Dresses the arena in its biome when it is created: the water's two colours, the fog and the
/// sky.
class EnvironmentChange : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Water> _water;
};

}  // namespace game
