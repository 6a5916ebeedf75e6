#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resource.h"

namespace engine {

class TypeRegistry;

/// The scenes the game can load, in build order: a scene's number is its position. Loaded from
/// the resource "SceneList"; only names in it are ever turned into file paths.
class SceneList : public Resource {
  public:
    /// Number of scenes in the list.
    int Count() const { return static_cast<int>(_scenes.size()); }
    /// The name at a build number, or empty when out of range.
    std::string_view NameAt(int buildIndex) const;
    /// The build number of a name, or -1 when the name is not in the list.
    int BuildIndexOf(std::string_view name) const;
    /// Every name in build order.
    const std::vector<std::string>& Names() const { return _scenes; }

    /// Declares the class to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    std::vector<std::string> _scenes;
};

}  // namespace engine
