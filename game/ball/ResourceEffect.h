#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The pop ring a ball shows when it grows: it swells and fades, then removes itself.
class ResourceEffect : public engine::Behaviour {
  public:
    /// Swells from 1.1 to 1.8 while its colour fades to half, over 0.4 s, then destroys itself.
    void Play();

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::MeshRenderer> _mesh;
};

}  // namespace game
