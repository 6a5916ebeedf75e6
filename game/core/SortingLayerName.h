#pragma once

#include <string_view>

namespace game {

/// Names of the 2D sorting layers.
struct SortingLayerName {
    static constexpr std::string_view DEFAULT = "Default";
};

}  // namespace game
