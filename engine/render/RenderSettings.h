#pragma once

#include <memory>

#include "engine/math/Rgba.h"

namespace engine {

class Material;

/// The current engine's scene look: fog, ambient light, the sky material, shadow distance and
/// anti-aliasing.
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
    /// Samples per pixel every camera draws with for smooth edges: 4 by default, 1 for none.
    /// Where the device offers fewer, it draws with what it has (or none), quietly.
    static int AntiAliasing();
    static void SetAntiAliasing(int samples);
    /// How far from the camera the light's shadows reach (they fade out over the last sixth).
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
};

}  // namespace engine
