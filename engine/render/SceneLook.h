#pragma once

#include <memory>

#include "engine/math/Rgba.h"

namespace engine {

class Material;

/// The look every camera shares: linear fog, ambient light, the sky material, how far shadows
/// reach and how smooth edges are (plain data, held by the render system, set through
/// RenderSettings).
struct SceneLook {
    bool fog = true;
    Rgba fogColor{0.80f, 0.90f, 0.98f, 1.0f};
    /// No fog before this distance from the camera, full fog after fogEnd.
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
    Rgba ambient{0.52f, 0.55f, 0.62f, 1.0f};
    /// Shadows reach this far from the camera (fading out over the last part).
    float shadowDistance = 40.0f;
    /// Samples per pixel for smooth edges (1: none), where the device offers them.
    int antiAliasing = 4;
    /// A Sky-shader material; null draws the default gradient.
    std::shared_ptr<Material> skybox;
};

}  // namespace engine
