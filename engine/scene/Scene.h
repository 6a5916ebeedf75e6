#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// A loaded scene: a named set of root objects. Several are alive at once; the engine owns them.
class Scene {
  public:
    const std::string& Name() const { return _name; }
    /// Number in the scene list, or -1 for scenes made by code.
    int BuildIndex() const { return _buildIndex; }
    /// False while an asynchronous load is still building it, and after it was unloaded.
    bool IsLoaded() const { return _isLoaded; }
    /// Root objects in order.
    const std::vector<SceneObject*>& RootObjects() const { return _roots; }
    std::uint64_t Handle() const { return _handle; }

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;

    std::string _name;
    int _buildIndex = -1;
    bool _isLoaded = true;
    std::uint64_t _handle = 0;
    std::vector<SceneObject*> _roots;

  public:
    /// Used by the scene loader while building or tearing down.
    void SetLoaded(bool loaded) { _isLoaded = loaded; }
    void SetBuildIndex(int index) { _buildIndex = index; }
};

}  // namespace engine
