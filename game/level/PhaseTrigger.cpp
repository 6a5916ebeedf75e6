/*
 * Turns the player's entry into a trigger collider into TouchedPhaseStartTrigger, on which
 * LevelManager starts its current phase.
 */
#include "game/level/PhaseTrigger.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"

namespace game {

void PhaseTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.GetSceneObject().Layer() != LayerNo::PLAYER) return;
    // Disabled before the event goes out, so that a second contact does not start the phase again.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    InGameEvents::Trigger(GameEventType::TouchedPhaseStartTrigger);
}

void PhaseTrigger::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PhaseTrigger>("PhaseTrigger");
}

CATCHBACK_REGISTER_TYPE(PhaseTrigger);

}  // namespace game
