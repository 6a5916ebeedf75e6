/*
 * Passes trigger contacts of one part up to its scaffold, which deals the damage. Awake finds the
 * scaffold among the parents.
 */
#include "game/objects/WoodScaffoldPart.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerNo.h"
#include "game/objects/WoodScaffold.h"

namespace game {

void WoodScaffoldPart::Awake() {
    _scaffoldParent = GetComponentInParent<WoodScaffold>(true);
}

void WoodScaffoldPart::OnTriggerEnter(engine::Collider& other) {
    // Contacts with the ground or other parts stop here; without a scaffold above, enemy contacts
    // do nothing either.
    if (other.GetSceneObject().Layer() != LayerNo::ENEMY) return;
    if (WoodScaffold* scaffold = _scaffoldParent.Get()) scaffold->PartsCollisionDetected(other);
}

void WoodScaffoldPart::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<WoodScaffoldPart>("WoodScaffoldPart");
}

CATCHBACK_REGISTER_TYPE(WoodScaffoldPart);

}  // namespace game
