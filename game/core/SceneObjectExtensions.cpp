/*
 * Applies one layer to a whole object hierarchy by recursion; an object without children ends its
 * branch.
 */
#include "game/core/SceneObjectExtensions.h"

#include "engine/scene/SceneObject.h"

namespace game {

void SceneObjectExtensions::SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    // The layer is a LayerNo number, not a LayerMaskNo bit.
    for (engine::Transform* child : object.GetTransform().Children())
        SetLayerRecursively(child->GetSceneObject(), layer);
}

}  // namespace game
