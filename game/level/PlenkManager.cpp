/*
 * Forwards level progress to the engine's analytics service, one call per event, and keeps no
 * state of its own. Awake runs the singleton base first and then sets the service up.
 */
#include "game/level/PlenkManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Analytics.h"

namespace game {

namespace {
// Looked up afresh on each call, so no reference to the service is stored here.
engine::Analytics& Sdk() {
    return engine::Engine::Current().GetSystem<engine::Analytics>();
}
}  // namespace

void PlenkManager::Awake() {
    SingletonComponent::Awake();
    Sdk().Setup();
}

void PlenkManager::SendLevelStartEvent(int currentLevelNum) {
    Sdk().MissionStarted(currentLevelNum, {});
}
void PlenkManager::SendLevelFailedEvent() {
    Sdk().MissionFailed({});
}
void PlenkManager::SendLevelCompleteEvent() {
    Sdk().MissionComplete({});
}
void PlenkManager::SendLevelUpEvent(int levelNum) {
    Sdk().LevelUp(levelNum, {});
}

void PlenkManager::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlenkManager>("PlenkManager");
}

CATCHBACK_REGISTER_TYPE(PlenkManager);

}  // namespace game
