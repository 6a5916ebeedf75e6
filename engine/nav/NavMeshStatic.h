#pragma once

#include "engine/scene/Component.h"

namespace engine {

class TypeRegistry;

/// Marks the mesh renderers of its object and of everything below it as static ground, so a
/// navigation mesh surface that builds from render meshes includes them.
class NavMeshStatic : public Component {
  public:
    static void RegisterType(TypeRegistry& registry);
};

}  // namespace engine
