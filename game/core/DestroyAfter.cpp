/*
 * Schedules the object's removal from Start, so the countdown of _seconds begins there;
 * deactivating the object first cancels it, as the routine belongs to this component.
 */
#include "game/core/DestroyAfter.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ComponentExtensions.h"

namespace game {

void DestroyAfter::Start() {
    ComponentExtensions::ExecWithDelay(*this, _seconds, [this] { engine::Destroy(GetSceneObject()); });
}

void DestroyAfter::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<DestroyAfter>("DestroyAfter").Field("_seconds", &DestroyAfter::_seconds);
}

CATCHBACK_REGISTER_TYPE(DestroyAfter);

}  // namespace game
