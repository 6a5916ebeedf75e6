#pragma once

// Internal to engine/assets: the parsed form of a template file.

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"

namespace engine {

struct Template::Document {
    nlohmann::json json;
};

}  // namespace engine
