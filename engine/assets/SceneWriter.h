#pragma once

#include <string>

namespace engine {

class Scene;
class SceneObject;

/// Writes live objects back in the data format: what a tool saves, and what tests compare.
/// Registered fields are written through their getters; references become paths inside the
/// written tree (null when they point outside it). Objects carrying an unregistered component
/// are written without it.
class SceneWriter {
  public:
    /// A scene file: every root object of the scene.
    static std::string WriteScene(const Scene& scene);
    /// A template file: the object and its children, paths relative to it.
    static std::string WriteTemplate(const SceneObject& root);
};

}  // namespace engine
