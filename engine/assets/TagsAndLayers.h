#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resource.h"

namespace engine {

class TypeRegistry;

/// A named layer number.
struct LayerInfo {
    std::string Name;
    int Number = 0;
};

/// The tag list and the layer names (resource "TagsAndLayers"). Files name tags and layers; a
/// name that is not here is an error.
class TagsAndLayers : public Resource {
  public:
    /// Whether the tag is in the list.
    bool HasTag(std::string_view tag) const;
    /// The layer number of a name, or -1.
    int LayerFromName(std::string_view name) const;
    /// The name of a layer number, or empty for an unnamed layer.
    std::string_view LayerName(int number) const;
    /// Every tag name.
    const std::vector<std::string>& Tags() const { return _tags; }
    /// Every named layer.
    const std::vector<LayerInfo>& Layers() const { return _layers; }

    /// The set used when the resource is missing: the tag "Untagged" and the layer "Default".
    static const TagsAndLayers& Fallback();
    /// The current engine's set (the fallback when the resource is missing).
    static const TagsAndLayers& Current();

    /// Declares the class to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    std::vector<std::string> _tags;
    std::vector<LayerInfo> _layers;
};

}  // namespace engine
