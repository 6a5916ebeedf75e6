#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The player's health as a filled bar that slides to a new value and takes the colour of how
/// much is left: good, warning, dangerous; an empty bar hides itself.
class PlayerHealthBar : public engine::Behaviour {
  public:
    /// Fills at or above these show the good and the warning colour; below, dangerous.
    static constexpr float GOOD_FILL = 0.8f;
    static constexpr float WARN_FILL = 0.6f;
    /// Seconds the bar takes to slide to a new value.
    static constexpr float SLIDE_SECONDS = 0.4f;

    /// Slides the bar to `value` (0 to 1), recolouring it on the way.
    void SetBarValue(float value);
    /// The colour of the bar at fill `fill`.
    engine::Rgba ColorFor(float fill) const;
    engine::Image* BarValueImage() const { return _barValueImage.Get(); }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    void ShowFill(float fill);

    engine::Rgba _goodStateColor{0.3f, 0.85f, 0.4f, 1.0f};
    engine::Rgba _warnStateColor{1.0f, 0.75f, 0.2f, 1.0f};
    engine::Rgba _dangerousStateColor{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Ref<engine::Image> _barValueImage;
};

}  // namespace game
