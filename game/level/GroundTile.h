#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// A piece of ground dressed in the biome's ground materials when it is created: every mesh
/// under it gets surface, body and side in its three material slots.
class GroundTile : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
};

}  // namespace game
