#pragma once

#include <string>
#include <vector>

namespace engine {

/// One line of the authored layer collision matrix: a layer and the layers it is paired with,
/// all by the names of the "TagsAndLayers" resource.
struct LayerCollisionRule {
    /// The layer the rule is about.
    std::string Layer;
    /// The layers it is paired with (what that means depends on the list the rule is in).
    std::vector<std::string> With;
};

}  // namespace engine
