/*
 * Runs the home window: it pulses the invitation, opens the settings and the shop through the
 * parent UIManager, and shows the finger hint when a bonus level has loaded. The debug buttons
 * work in development builds only, where two of them shift the stored progress by one level and
 * reload the main scene. Those level steps first check for settings, then block taps, change the
 * stored data and reload last, so that the new scene starts from the new progress.
 */
#include "game/ui/HomeWindowHandler.h"

#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/InGameEvents.h"
#include "game/core/SceneName.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/JoystickNavigation.h"
#include "game/ui/UIManager.h"

namespace game {

void HomeWindowHandler::Awake() {
    _uiManager = GetComponentInParent<UIManager>(true);
    // Testers' shortcuts never reach a player's build.
    for (engine::Button* debug :
         {_debugMenuButton.Get(), _debugPrevLevelButton.Get(), _debugNextLevelButton.Get()})
        if (debug) debug->GetSceneObject().SetActive(engine::Application::IsDevelopmentBuild());
    // Yoyo plays every second loop backwards, so one full pulse, up to 1.1 and back, takes 1
    // second.
    if (engine::Text* tap = _tapToPlayText.Get())
        _tapPulse = engine::Tweens::ScaleLocal(tap->GetTransform(), PULSE_SCALE, PULSE_SECONDS)
                        .SetEase(engine::Ease::InOutQuad)
                        .SetLoops(-1, engine::LoopType::Yoyo);
    // Hidden until a level reports itself loaded. OnTriggerEvent only ever shows the hint, so
    // ordinary levels rely on this line to keep it away.
    if (JoystickNavigation* hint = _joystickNavigation.Get()) hint->GetSceneObject().SetActive(false);
    InGameEvents::Subscribe(this);
}

void HomeWindowHandler::OnDestroy() {
    InGameEvents::Dispose(this);
}

void HomeWindowHandler::OnTriggerEvent(GameEventType eventType) {
    // Whether the level is a bonus one is asked on LevelLoaded, not in Awake, when the level may
    // not be there yet.
    if (eventType != GameEventType::LevelLoaded || !LevelManager::IsBonusLevel()) return;
    if (JoystickNavigation* hint = _joystickNavigation.Get()) hint->GetSceneObject().SetActive(true);
}

void HomeWindowHandler::OnClickSettingButton() {
    if (UIManager* ui = _uiManager.Get())
        ui->SetWindowVisible(WindowType::Setting, true, UIManager::WINDOW_FADE, 0.0f);
}

void HomeWindowHandler::OnClickSkinShopButton() {
    if (UIManager* ui = _uiManager.Get())
        ui->SetWindowVisible(WindowType::SkinShop, true, UIManager::WINDOW_FADE, 0.0f);
}

// Turns off raycasts for the whole window through its canvas group; without that component nothing
// changes.
void HomeWindowHandler::StopTaps() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
}

void HomeWindowHandler::OnClickDebugMenuButton() {
    // Checked again here although Awake hides the button, so a release build does nothing even if
    // the method is called another way.
    if constexpr (!engine::Application::IsDevelopmentBuild()) return;
    StopTaps();
    engine::SceneManager::LoadScene(SceneName::DEBUG_MENU);
}

void HomeWindowHandler::OnClickPrevLevelButton() {
    if constexpr (!engine::Application::IsDevelopmentBuild()) return;
    GameSetting* settings = GameSetting::Instance();
    // Tested before StopTaps, so a step that is refused leaves the window usable.
    if (!settings) {
        engine::Log::Error("HomeWindowHandler: no GameSetting is loaded; the level step is ignored");
        return;
    }
    StopTaps();
    const long long levels = static_cast<long long>(settings->Level().LevelSettings().size());
    // The level index moves back only while the clear count is within the level list. With 10
    // levels, a count of 10 gives 9 < 10 and the index steps back; a count of 11 gives 10 < 10,
    // which fails, and only the count drops. Both sides are signed, so a count of 0 gives -1 and
    // not a huge number. The test needs the old count, so it stays above the decrement.
    if (static_cast<long long>(Data::GetClearCount()) - 1 < levels) Data::DecrementNextLevelIndex();
    Data::DecrementClearCount();
    Data::SetCurrentLevel("");
    GameManager::ReloadMainScene();
}

void HomeWindowHandler::OnClickNextLevelButton() {
    if constexpr (!engine::Application::IsDevelopmentBuild()) return;
    if (!GameSetting::Instance()) {
        engine::Log::Error("HomeWindowHandler: no GameSetting is loaded; the level step is ignored");
        return;
    }
    StopTaps();
    // Once the last level is reached the index stays put and only the clear count grows, the
    // counterpart of the test in OnClickPrevLevelButton. It is asked before the count changes.
    if (!GameManager::IsReachedMaxLevel()) Data::IncrementNextLevelIndex();
    Data::IncrementClearCount();
    Data::SetCurrentLevel("");
    GameManager::ReloadMainScene();
}

void HomeWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<HomeWindowHandler>("HomeWindowHandler")
        .Field("_tapToPlayText", &HomeWindowHandler::_tapToPlayText)
        .Field("_joystickNavigation", &HomeWindowHandler::_joystickNavigation)
        .Field("_debugMenuButton", &HomeWindowHandler::_debugMenuButton)
        .Field("_debugPrevLevelButton", &HomeWindowHandler::_debugPrevLevelButton)
        .Field("_debugNextLevelButton", &HomeWindowHandler::_debugNextLevelButton)
        .Method("OnClickSettingButton", &HomeWindowHandler::OnClickSettingButton)
        .Method("OnClickSkinShopButton", &HomeWindowHandler::OnClickSkinShopButton)
        .Method("OnClickDebugMenuButton", &HomeWindowHandler::OnClickDebugMenuButton)
        .Method("OnClickPrevLevelButton", &HomeWindowHandler::OnClickPrevLevelButton)
        .Method("OnClickNextLevelButton", &HomeWindowHandler::OnClickNextLevelButton);
}

CATCHBACK_REGISTER_TYPE(HomeWindowHandler);

}  // namespace game
