/*
 * Keeps the level label and the round's experience current during a play. Awake gathers the
 * canvas, cameras and safe area that AddXP needs later and subscribes to the game events; the
 * label stays empty until LevelLoaded arrives. AddXP raises the total first and then places a
 * floating text, going from world to screen with the main camera and from screen to canvas with
 * the UI camera. The total lives in the TotalRoundXPText, and TotalRoundXP reads it back from
 * there.
 */
#include "game/ui/PlayingWindowHandler.h"

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/data/LevelNumber.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/AdditionalRoundXPText.h"
#include "game/ui/TotalRoundXPText.h"
#include "game/ui/UIManager.h"

namespace game {

void PlayingWindowHandler::Awake() {
    _uiManager = GetComponentInParent<UIManager>(true);
    if (engine::Text* label = _nowLevelText.Get()) label->SetText("");
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true)) _canvasRect = &canvas->Rect();
    // The first child is taken as the safe area and becomes the parent of the floating texts, so
    // the order of the children matters.
    if (GetTransform().ChildCount() > 0) _safeArea = GetTransform().GetChild(0);
    _mainCam = engine::Camera::Main();
    if (engine::SceneObject* ui = engine::SceneObject::FindWithTag(TagName::UICAMERA))
        _uiCam = ui->GetComponent<engine::Camera>();
    InGameEvents::Subscribe(this);
}

// Ends the subscription made in Awake, so no event is sent to a destroyed window.
void PlayingWindowHandler::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlayingWindowHandler::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::LevelLoaded) return;
    engine::Text* label = _nowLevelText.Get();
    if (!label) return;
    label->SetText(LevelManager::IsBonusLevel()
                       ? std::string("BONUS LEVEL")
                       : "LEVEL " + std::to_string(LevelNumber::ForClearCount(Data::GetClearCount())));
}

int PlayingWindowHandler::TotalRoundXP() const {
    TotalRoundXPText* total = _totalRoundXPText.Get();
    return total ? total->CurrentScore() : 0;
}

void PlayingWindowHandler::AddXP(int value, const engine::Vec3& eventPos) {
    // The total is raised before the early returns below, so a missing template or safe area costs
    // only the floating text and not the experience.
    if (TotalRoundXPText* total = _totalRoundXPText.Get()) total->Add(value);
    engine::Transform* safeArea = _safeArea.Get();
    if (!_additionalXPTextTemplate || !safeArea) return;
    engine::SceneObject* made = engine::Instantiate(*_additionalXPTextTemplate, safeArea);
    AdditionalRoundXPText* floating = made ? made->GetComponent<AdditionalRoundXPText>() : nullptr;
    if (!floating) return;
    // Where the award happened on the screen, as a point of the canvas.
    engine::Vec2 screen = engine::RectUtility::WorldToScreenPoint(_mainCam.Get(), eventPos);
    // Stays at (0, 0) when there is no canvas rectangle; the text is then still shown, at its
    // anchor.
    engine::Vec2 local{};
    if (engine::RectTransform* canvas = _canvasRect.Get())
        engine::RectUtility::ScreenPointToLocalPointInRectangle(*canvas, screen, _uiCam.Get(), local);
    floating->SetScore(value);
    floating->SetAnchoredPos({local.x, local.y, 0.0f});
}

void PlayingWindowHandler::OnClickReloadButton() {
    // Relies on a CanvasGroup on this same object: with its raycasts off, taps no longer reach the
    // window while the reload is under way.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
    GameManager::ReloadMainScene();
}

void PlayingWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayingWindowHandler>("PlayingWindowHandler")
        .Field("_nowLevelText", &PlayingWindowHandler::_nowLevelText)
        .Field("_totalRoundXPText", &PlayingWindowHandler::_totalRoundXPText)
        .Field("_additionalXPTextTemplate", &PlayingWindowHandler::_additionalXPTextTemplate)
        .Method("OnClickReloadButton", &PlayingWindowHandler::OnClickReloadButton);
}

CATCHBACK_REGISTER_TYPE(PlayingWindowHandler);

}  // namespace game
