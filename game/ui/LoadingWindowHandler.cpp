/*
 * Hands over to the main scene through a timed scene fade as soon as the component starts, and
 * keeps no state of its own.
 */
#include "game/ui/LoadingWindowHandler.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/services/SceneFade.h"
#include "game/core/SceneName.h"

namespace game {

void LoadingWindowHandler::Start() {
    engine::SceneFade::Start(SceneName::MAIN, FADE_SECONDS);
}

void LoadingWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<LoadingWindowHandler>("LoadingWindowHandler");
}

CATCHBACK_REGISTER_TYPE(LoadingWindowHandler);

}  // namespace game
