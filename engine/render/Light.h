#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

/// The scene's directional light: it shines along its object's +z. The first enabled one is used.
class Light : public Behaviour {
  public:
    ~Light() override;

    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// How dark the shadows it casts are: 0 casts none, 1 takes all of its light (the ambient
    /// light still reaches into them). Clamped to 0..1.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Rgba _color{1.0f, 0.96f, 0.9f, 1.0f};
    float _intensity = 1.0f;
    float _shadowStrength = 0.0f;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
