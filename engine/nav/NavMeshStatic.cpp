/*
 * Registers a component without fields, whose presence on an object is all it says.
 */
#include "engine/nav/NavMeshStatic.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void NavMeshStatic::RegisterType(TypeRegistry& registry) {
    registry.AddComponent<NavMeshStatic>("NavMeshStatic");
}

CATCHBACK_REGISTER_TYPE(NavMeshStatic);

}  // namespace engine
