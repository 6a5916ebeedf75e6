/*
 * Reads the stored ability index on Awake and walks the children once, so that a single child ends
 * up active. Calling LoadAbility again applies a changed index, because the pass also switches off
 * the child chosen before.
 */
#include "game/player/PlayerAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/data/Data.h"
#include "game/player/IPlayerAbility.h"

namespace game {

void PlayerAbility::Awake() {
    LoadAbility();
}

void PlayerAbility::LoadAbility() {
    engine::Transform& t = GetTransform();
    int index = Data::GetCurrentAbility();
    // Valid indices run from 0 to the child count less one: with 4 children a stored 4 is logged
    // and becomes 0.
    if (index < 0 || index >= t.ChildCount()) {
        engine::Log::Error("PlayerAbility: the stored ability " + std::to_string(index) +
                           " is not one of the " + std::to_string(t.ChildCount()) +
                           " authored; playing without an ability");
        index = 0;
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::SceneObject& child = t.GetChild(i)->GetSceneObject();
        // Child 0 stands for no ability, so it is only shown or hidden and has no flag to set.
        if (i > 0)
            if (IPlayerAbility* ability = child.GetComponent<IPlayerAbility>())
                ability->SetEnabled(i == index);
        child.SetActive(i == index);
    }
}

void PlayerAbility::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerAbility>("PlayerAbility");
}

CATCHBACK_REGISTER_TYPE(PlayerAbility);

}  // namespace game
