#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The crosshair the finger drags in bonus levels, where the ball cannon fires. It keeps half
/// its own size clear of every edge of the canvas.
class PlayerReticle : public engine::Behaviour {
  public:
    /// Where the reticle is on the screen (pixels from the bottom left).
    engine::Vec2 GetScreenPoint() const;
    engine::RectTransform* Rect() const { return _rect.Get(); }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasRect;
};

}  // namespace game
