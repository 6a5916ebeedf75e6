/*
 * Registers the spawn marker under its type name; it has no fields to bind.
 */
#include "game/level/PlayerSpawnPoint.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void PlayerSpawnPoint::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerSpawnPoint>("PlayerSpawnPoint");
}

CATCHBACK_REGISTER_TYPE(PlayerSpawnPoint);

}  // namespace game
