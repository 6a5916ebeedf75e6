/*
 * Slides an image's fill to a new value and colours it by the fill shown at each step, not by the
 * final value, so the colour changes as the bar passes a threshold. SetBarValue starts the tween,
 * and its update callback hands the current fill to ShowFill.
 */
#include "game/player/PlayerHealthBar.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace game {

void PlayerHealthBar::Awake() {
    if (engine::Image* image = _barValueImage.Get()) image->SetFillAmount(1.0f);
}

engine::Rgba PlayerHealthBar::ColorFor(float fill) const {
    // Tested from the top down, and each bound belongs to the better state: 0.8 is good, 0.79
    // warning, 0.59 dangerous.
    if (fill >= GOOD_FILL) return _goodStateColor;
    if (fill >= WARN_FILL) return _warnStateColor;
    return _dangerousStateColor;
}

void PlayerHealthBar::SetBarValue(float value) {
    engine::Image* image = _barValueImage.Get();
    if (!image) return;
    // Stops a slide still running, or two tweens would write the same fill.
    engine::Tweens::Kill(*image);
    engine::UiTweens::FillAmount(*image, std::clamp(value, 0.0f, 1.0f), SLIDE_SECONDS)
        .SetEase(engine::Ease::OutQuart)
        .SetLink(*this)
        .OnUpdate([this] {
            if (engine::Image* bar = _barValueImage.Get()) ShowFill(bar->FillAmount());
        });
}

void PlayerHealthBar::ShowFill(float fill) {
    engine::Image* image = _barValueImage.Get();
    if (!image) return;
    image->SetColor(ColorFor(fill));
    // Only an exact zero hides the image, so a nearly empty bar stays visible.
    if (fill == 0.0f) image->GetSceneObject().SetActive(false);
}

void PlayerHealthBar::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerHealthBar>("PlayerHealthBar")
        .Field("_goodStateColor", &PlayerHealthBar::_goodStateColor)
        .Field("_warnStateColor", &PlayerHealthBar::_warnStateColor)
        .Field("_dangerousStateColor", &PlayerHealthBar::_dangerousStateColor)
        .Field("_barValueImage", &PlayerHealthBar::_barValueImage)
        .Required();
}

CATCHBACK_REGISTER_TYPE(PlayerHealthBar);

}  // namespace game
