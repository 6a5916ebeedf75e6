#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resource.h"

namespace engine {

class TypeRegistry;

/// The scenes the game can load, in build order: a scene's number is its position. Loaded from
/// the resource "SceneList"; only names in it are ever turned into file paths. A variant of the
/// content (an overlay folder) may list scenes of its own in the resource "SceneListExtension":
/// they come after the list's, so every listed scene keeps its number.
class SceneList : public Resource {
  public:
    /// The resource names of the list and of its optional extension.
    static constexpr const char* RESOURCE = "SceneList";
    static constexpr const char* EXTENSION = "SceneListExtension";

    /// Number of scenes in the list.
    int Count() const { return static_cast<int>(_scenes.size()); }
    /// The name at a build number, or empty when out of range.
    std::string_view NameAt(int buildIndex) const;
    /// The build number of a name, or -1 when the name is not in the list.
    int BuildIndexOf(std::string_view name) const;
    /// Every name in build order.
    const std::vector<std::string>& Names() const { return _scenes; }

    /// `first` followed by the names of `more` it does not already have.
    static SceneList Joined(const SceneList& first, const SceneList& more);

    /// Declares the class to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    std::vector<std::string> _scenes;
};

}  // namespace engine
