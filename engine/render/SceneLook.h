#pragma once

#include <memory>

#include "engine/math/Rgba.h"

namespace engine {

class Material;

/// The look every camera shares: linear fog, ambient light and the sky material (plain data,
/// held by the render system, set through RenderSettings).
struct SceneLook {
    bool fog = true;
    Rgba fogColor{0.80f, 0.90f, 0.98f, 1.0f};
    /// No fog before this distance from the camera, full fog after fogEnd.
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
    Rgba ambient{0.52f, 0.55f, 0.62f, 1.0f};
    /// Shadows reach this far from the camera (fading out over the last part).
    float shadowDistance = 40.0f;
    /// A Sky-shader material; null draws the default gradient.
    std::shared_ptr<Material> skybox;
};

}  // namespace engine
