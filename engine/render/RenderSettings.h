#pragma once

#include <memory>

#include "engine/math/Rgba.h"

namespace engine {

class Material;

/// The current engine's scene look: fog, ambient light and the sky material.
class RenderSettings {
  public:
    static bool Fog();
    static void SetFog(bool on);
    static Rgba FogColor();
    static void SetFogColor(Rgba color);
    /// Linear fog: none before start, full at end (distances from the camera).
    static float FogStartDistance();
    static float FogEndDistance();
    static void SetFogDistances(float start, float end);
    /// Light that reaches every surface regardless of the light's direction.
    static Rgba AmbientLight();
    static void SetAmbientLight(Rgba color);
    /// The sky drawn by Sky cameras (a Sky-shader material).
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    /// How far from the camera the light's shadows reach (they fade out over the last sixth).
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
};

}  // namespace engine
