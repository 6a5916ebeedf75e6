#pragma once

#include <cstddef>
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
    /// Root objects in order. The list stays valid until the scene's roots next change.
    const std::vector<SceneObject*>& RootObjects() const;
    std::uint64_t Handle() const { return _handle; }

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;

    /// Appends a root.
    void AddRoot(SceneObject& object);
    /// Takes a root out in constant (amortised) time; the others keep their order.
    void RemoveRoot(SceneObject& object);
    /// The root's position among the roots.
    int RootIndexOf(const SceneObject& object) const;
    /// Moves a root to a position (clamped to the list).
    void MoveRoot(SceneObject& object, int index);
    /// Closes the gaps removals left, keeping the order.
    void Compact() const;

    std::string _name;
    int _buildIndex = -1;
    bool _isLoaded = true;
    std::uint64_t _handle = 0;
    // Removing a root blanks its entry instead of shifting every later one (a scene of 100,000
    // roots closed front to back was quadratic); the blanks are squeezed out when they outnumber
    // the roots or when the list is read. Each root knows its entry (SceneObject::_rootSlot).
    mutable std::vector<SceneObject*> _roots;
    mutable std::size_t _blanks = 0;

  public:
    /// Used by the scene loader while building or tearing down.
    void SetLoaded(bool loaded) { _isLoaded = loaded; }
    void SetBuildIndex(int index) { _buildIndex = index; }
};

}  // namespace engine
