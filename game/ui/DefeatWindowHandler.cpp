/*
 * Plays the defeat window's entrance and sends the player back into the level. Start puts the
 * pieces in their hidden poses, WindowWillAppear launches the animation once, and the retry button
 * reloads the main scene. Start has to run before WindowWillAppear, or it would move the header
 * and hide the title after their animation had begun.
 */
#include "game/ui/DefeatWindowHandler.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/level/GameManager.h"

namespace game {

void DefeatWindowHandler::Start() {
    // One header height above its resting place, the title big and clear, the button clear.
    if (engine::RectTransform* header = _headerImageRect.Get())
        header->SetAnchoredPosition({header->AnchoredPosition().x, header->Size().y});
    if (engine::CanvasGroup* title = _titleCanvasGroup.Get()) {
        title->SetAlpha(0.0f);
        title->GetTransform().SetLocalScale(
            engine::Vec3(TITLE_START_SCALE, TITLE_START_SCALE, TITLE_START_SCALE));
    }
    if (engine::CanvasGroup* retry = _retryButtonCanvasGroup.Get()) retry->SetAlpha(0.0f);
}

void DefeatWindowHandler::WindowWillAppear() {
    // The window is never hidden again before the reload: one entrance per play.
    if (_appeared) return;
    // Set before the routine starts, so a repeated call cannot start a second set of tweens on the
    // same pieces.
    _appeared = true;
    StartRoutine(AppearAnimation());
}

// The steps overlap: the header slides from 0 to 0.3 s, the title and button start at 0.2 s, their
// fades end at 0.8 s and the title's bounce at 1.0 s. The tweens are not awaited, so the routine
// itself ends once the last one is started.
engine::Routine DefeatWindowHandler::AppearAnimation() {
    if (engine::RectTransform* header = _headerImageRect.Get())
        engine::UiTweens::AnchorPosY(*header, 0.0f, HEADER_SECONDS).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(TITLE_DELAY);
    // Looked up after the wait and not before it, since the object may have gone in the meantime.
    if (engine::CanvasGroup* title = _titleCanvasGroup.Get()) {
        engine::Tweens::ScaleLocal(title->GetTransform(), 1.0f, TITLE_BOUNCE_SECONDS)
            .SetEase(engine::Ease::OutBounce);
        engine::UiTweens::Fade(*title, 1.0f, FADE_SECONDS).SetEase(engine::Ease::Linear);
    }
    if (engine::CanvasGroup* retry = _retryButtonCanvasGroup.Get())
        engine::UiTweens::Fade(*retry, 1.0f, FADE_SECONDS).SetEase(engine::Ease::Linear);
}

void DefeatWindowHandler::OnClickRetryButton() {
    // Taps are blocked first, because the window stays on screen while the scene fades out.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
    GameManager::ReloadMainScene();
}

void DefeatWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<DefeatWindowHandler>("DefeatWindowHandler")
        .Field("_headerImageRect", &DefeatWindowHandler::_headerImageRect)
        .Field("_titleImage", &DefeatWindowHandler::_titleImage)
        .Field("_titleCanvasGroup", &DefeatWindowHandler::_titleCanvasGroup)
        .Field("_retryButtonCanvasGroup", &DefeatWindowHandler::_retryButtonCanvasGroup)
        .Method("OnClickRetryButton", &DefeatWindowHandler::OnClickRetryButton);
}

CATCHBACK_REGISTER_TYPE(DefeatWindowHandler);

}  // namespace game
