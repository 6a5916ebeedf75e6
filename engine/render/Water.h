#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

/// The stylized water surface: a deep colour and a shallow colour, applied to the water
/// material of the mesh renderer on the same object by ApplyProperties.
class Water : public Behaviour {
  public:
    Rgba WaterColor() const { return _color; }
    void SetWaterColor(Rgba color) { _color = color; }
    Rgba ShallowColor() const { return _shallow; }
    void SetShallowColor(Rgba color) { _shallow = color; }
    /// Pushes the colours into the renderer's own water material.
    void ApplyProperties();

    void Awake() override { ApplyProperties(); }

  private:
    Rgba _color{0.12f, 0.45f, 0.75f, 1.0f};
    Rgba _shallow{0.45f, 0.85f, 0.90f, 1.0f};
};

}  // namespace engine
