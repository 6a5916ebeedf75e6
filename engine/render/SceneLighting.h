#pragma once

#include <memory>

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

class MaterialAsset;
class TypeRegistry;

/// A scene's authored look, applied to RenderSettings when the scene is created: fog, ambient
/// light and the sky material.
class SceneLighting : public Behaviour {
  public:
    void Awake() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    bool _fog = true;
    Rgba _fogColor{0.80f, 0.90f, 0.98f, 1.0f};
    float _fogStartDistance = 25.0f;
    float _fogEndDistance = 90.0f;
    Rgba _ambientLight{0.52f, 0.55f, 0.62f, 1.0f};
    std::shared_ptr<const MaterialAsset> _skybox;
};

}  // namespace engine
