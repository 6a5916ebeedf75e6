#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class RenderTexture;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A turning 3D model of a hand skin for a window to show: a camera among its children renders
/// the models (child i of `_models` is hand skin i) into a 512 x 512 texture that a raw image
/// displays. The camera draws nothing until the first Show.
class SkinDisplay : public engine::Behaviour {
  public:
    static constexpr int TEXTURE_SIZE = 512;
    static constexpr float TURN_SECONDS = 4.0f;

    /// Shows the model of `skinIndex` alone, turning once every four seconds if asked. An index
    /// the models do not cover (a tampered save) shows the nearest model, with an error logged.
    void Show(int skinIndex, bool shouldRotate);
    /// Hides every model.
    void HideAllSkins();
    /// The texture the display camera renders into.
    const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return _renderTexture; }
    /// The model shown, or -1.
    int Shown() const { return _shown; }
    bool IsTurning() const { return _modelRotateTween.IsActive(); }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Transform> _models;
    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    engine::Tween _modelRotateTween;
    int _shown = -1;
};

}  // namespace game
