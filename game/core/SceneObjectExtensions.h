#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// Helpers on scene objects.
class SceneObjectExtensions {
  public:
    /// Sets `layer` on the object and on every descendant, parent before children.
    static void SetLayerRecursively(engine::SceneObject& object, int layer);
};

}  // namespace game
