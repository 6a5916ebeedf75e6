#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Marks where the player stands when the level starts; only its position matters.
class PlayerSpawnPoint : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);
};

}  // namespace game
