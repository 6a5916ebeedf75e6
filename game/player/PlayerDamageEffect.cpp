/*
 * Drives two overlays from the damage and death events by tweening the alpha of their canvas
 * groups. Both start invisible. A new hit first clears the fades still running on a group, so that
 * hits in quick succession do not leave several tweens fighting over one alpha.
 */
#include "game/player/PlayerDamageEffect.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/core/InGameEvents.h"

namespace game {

namespace {
// Back to where the group's running fades began, and rid of them (a rewound tween would only wait).
void ResetFades(engine::CanvasGroup& group) {
    // Rewinding needs the tweens alive, so it comes before Kill. The other way round the alpha
    // would stay wherever the fade had got to.
    engine::Tweens::Rewind(group);
    engine::Tweens::Kill(group);
}
}  // namespace

void PlayerDamageEffect::Awake() {
    InGameEvents::Subscribe(this);
    if (engine::CanvasGroup* flash = _effectImage.Get()) flash->SetAlpha(0.0f);
    if (engine::CanvasGroup* dying = _dyingEffect.Get()) dying->SetAlpha(0.0f);
}

void PlayerDamageEffect::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlayerDamageEffect::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDamaged) {
        ShowDamageEffect();
        ShowDyingEffect();
    } else if (eventType == GameEventType::PlayerDeath) {
        // Killed without the rewind that ResetFades does, which would put the overlay back to its
        // starting alpha instead of holding it.
        if (engine::CanvasGroup* dying = _dyingEffect.Get()) engine::Tweens::Kill(*dying);
    }
}

void PlayerDamageEffect::ShowDamageEffect() {
    engine::CanvasGroup* flash = _effectImage.Get();
    if (!flash) return;
    ResetFades(*flash);
    // The fade runs from the current alpha, which is 0 before the first hit, so it has to be
    // raised to 1 first.
    flash->SetAlpha(1.0f);
    engine::UiTweens::Fade(*flash, 0.0f, FLASH_SECONDS);
}

void PlayerDamageEffect::ShowDyingEffect() {
    engine::CanvasGroup* dying = _dyingEffect.Get();
    if (!dying) return;
    // A yoyo swings between its starting alpha and the peak. Starting again at 0.2 in mid-swing
    // would pulse from 0.2 to 0.4; after the reset it runs from 0 to 0.4 again.
    ResetFades(*dying);
    engine::UiTweens::Fade(*dying, DYING_ALPHA, DYING_SECONDS).SetLoops(-1, engine::LoopType::Yoyo);
}

void PlayerDamageEffect::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerDamageEffect>("PlayerDamageEffect")
        .Field("_effectImage", &PlayerDamageEffect::_effectImage)
        .Required()
        .Field("_dyingEffect", &PlayerDamageEffect::_dyingEffect)
        .Required();
}

CATCHBACK_REGISTER_TYPE(PlayerDamageEffect);

}  // namespace game
