#include "game/ui/PlayingWindowHandler.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void PlayingWindowHandler::AddXP(int value, const engine::Vec3&) {
    _total += value;
}

void PlayingWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayingWindowHandler>("PlayingWindowHandler");
}

CATCHBACK_REGISTER_TYPE(PlayingWindowHandler);

}  // namespace game
