#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The launch scene's loading window: before its first frame it fades into the main scene.
class LoadingWindowHandler : public engine::Behaviour {
  public:
    /// How long the fade into the main scene takes each way.
    static constexpr float FADE_SECONDS = 0.3f;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
};

}  // namespace game
