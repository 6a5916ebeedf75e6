/*
 * Sends the level-loaded event from Start and registers the component under the name that content
 * uses for it.
 */
#include "game/admode/CaptureStage.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/InGameEvents.h"

namespace game {

void CaptureStage::Start() {
    InGameEvents::Trigger(GameEventType::LevelLoaded);
}

void CaptureStage::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<CaptureStage>("CaptureStage");
}

CATCHBACK_REGISTER_TYPE(CaptureStage);

}  // namespace game
