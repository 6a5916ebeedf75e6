/*
 * Builds the navigation mesh when LevelLoaded arrives and then triggers NavMeshBuilded, so
 * listeners that need the mesh should wait for the second event.
 */
#include "game/level/NavMeshBuilder.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneObject.h"
#include "game/core/InGameEvents.h"

namespace game {

void NavMeshBuilder::Awake() {
    _surface = GetComponent<engine::NavMeshSurface>();
    InGameEvents::Subscribe(this);
}

void NavMeshBuilder::OnDestroy() {
    InGameEvents::Dispose(this);
}

void NavMeshBuilder::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::LevelLoaded) return;
    if (engine::NavMeshSurface* surface = _surface.Get()) surface->BuildNavMesh();
    // Triggered even when there is no surface to build, so whatever waits for it is not held up.
    InGameEvents::Trigger(GameEventType::NavMeshBuilded);
}

void NavMeshBuilder::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<NavMeshBuilder>("NavMeshBuilder").Order(EXECUTION_ORDER);
}

CATCHBACK_REGISTER_TYPE(NavMeshBuilder);

}  // namespace game
