#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The start of a capture set-up: a scene of its own that holds its level, so no level is loaded
/// into it. On its first frame it announces LevelLoaded, as the level controller does once a
/// level has moved into the main scene; the player is then spawned and the shot can begin.
class CaptureStage : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
};

}  // namespace game
