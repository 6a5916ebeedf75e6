#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

/// While enabled, draws a coloured outline of constant screen width around the silhouette of
/// every mesh renderer on its object and below it, visible through other geometry so a locked
/// target stands out.
class Outline : public Behaviour {
  public:
    ~Outline() override;

    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    /// Width in pixels.
    float Width() const { return _width; }
    void SetWidth(float pixels) { _width = pixels; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Rgba _color{1.0f, 0.3f, 0.1f, 1.0f};
    float _width = 4.0f;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
