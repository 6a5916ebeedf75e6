/*
 * Registers the lock target by name; its two flags are not registered as fields.
 */
#include "game/player/LockOnTarget.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void LockOnTarget::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<LockOnTarget>("LockOnTarget");
}

CATCHBACK_REGISTER_TYPE(LockOnTarget);

}  // namespace game
