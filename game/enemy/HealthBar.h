#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The small bar floating over an enemy: its fill shows the health left, its colour turns from
/// good to warning to dangerous, and it always faces the screen. The fill is a quad whose left
/// edge stays put while it shrinks.
class HealthBar : public engine::Behaviour {
  public:
    /// Tweens the fill from where it is to `value` (0 to 1) in 0.2 s; at exactly 0 the bar hides.
    void SetBarValue(float value);
    float FillAmount() const { return _fill; }
    /// The colour the bar shows now.
    engine::Rgba BarColor() const { return _color; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void ApplyFill(float fill);

    engine::Rgba _goodStateColor{0.35f, 0.85f, 0.35f, 1.0f};
    engine::Rgba _warnStateColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Rgba _dangerousStateColor{0.95f, 0.25f, 0.2f, 1.0f};
    engine::Ref<engine::MeshRenderer> _barValueImage;
    engine::Ref<engine::Transform> _mainCamTransform;
    float _fill = 1.0f;
    float _fullWidth = 1.0f;
    float _leftEdge = 0.0f;
    engine::Rgba _color{};
};

}  // namespace game
