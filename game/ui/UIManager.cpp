/*
 * Maps window types to scene objects and fades them in and out as the level's state changes. Awake
 * hides the overlay windows and subscribes to the game events; from then on OnTriggerEvent picks
 * the windows to switch, directly or through a routine that waits before showing a result. Every
 * switch goes through SetWindowVisible, which finds the root with Window, changes its canvas group
 * and leaves the window's callbacks to the fade. No record of the open window is kept here, so
 * each caller must hide whatever should give way.
 */
#include "game/ui/UIManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/core/InGameEvents.h"
#include "game/level/LevelManager.h"
#include "game/ui/IGameWindow.h"

namespace game {

void UIManager::Awake() {
    // Home and Playing are not in this list, so they keep the state the scene gives them. A
    // duration of 0 still takes the path through the fade and its callbacks.
    for (WindowType hidden : {WindowType::Tutorial, WindowType::SkinShop, WindowType::Setting,
                              WindowType::Defeat, WindowType::Result, WindowType::SkinReward})
        SetWindowVisible(hidden, false, 0.0f, 0.0f);
    InGameEvents::Subscribe(this);
}

void UIManager::OnDestroy() {
    // Pairs with the Subscribe in Awake, so the event list is not left holding a destroyed
    // manager.
    InGameEvents::Dispose(this);
}

engine::SceneObject* UIManager::Window(WindowType windowType) const {
    switch (windowType) {
        case WindowType::Home:
            return _homeWindow.Get();
        case WindowType::Playing:
            return _playingWindow.Get();
        case WindowType::Tutorial:
            return _tutorialWindow.Get();
        case WindowType::SkinShop:
            return _skinShopWindow.Get();
        case WindowType::Setting:
            return _settingWindow.Get();
        case WindowType::Defeat:
            return _defeatWindow.Get();
        case WindowType::Result:
            return _resultWindow.Get();
        case WindowType::SkinReward:
            return _skinRewardWindow.Get();
    }
    // Reached only by a value outside the eight enumerators, such as a number cast to the type.
    return nullptr;
}

void UIManager::SetWindowVisible(WindowType windowType, bool isVisible, float duration, float delay) {
    engine::SceneObject* window = Window(windowType);
    // A window without a root object or a canvas group is skipped silently: no touch change, no
    // fade and no callbacks.
    if (!window) return;
    engine::CanvasGroup* group = window->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    // A window being hidden stops catching touches before its fade has run, and one being shown
    // catches them at once.
    group->SetInteractable(isVisible);
    group->SetBlocksRaycasts(isVisible);
    // The callbacks can run long after this call, so they hold a Ref and look the object up again
    // instead of keeping the raw pointer. The IGameWindow component is optional; a root without
    // one simply fades.
    engine::Ref<engine::SceneObject> target(window);
    engine::UiTweens::Fade(*group, isVisible ? 1.0f : 0.0f, duration)
        .SetDelay(delay)
        .OnStart([target, isVisible] {
            if (engine::SceneObject* w = target.Get())
                if (auto* handler = w->GetComponent<IGameWindow>())
                    isVisible ? handler->WindowWillAppear() : handler->WindowWillDisappear();
        })
        .OnComplete([target, isVisible] {
            if (engine::SceneObject* w = target.Get())
                if (auto* handler = w->GetComponent<IGameWindow>())
                    isVisible ? handler->WindowDidAppear() : handler->WindowDidDisappear();
        });
}

void UIManager::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::LevelLoaded:
            // The tutorial is laid over whatever is showing; no other window is hidden for it.
            if (LevelManager::IsTutorialLevel()) SetWindowVisible(WindowType::Tutorial, true, 0.0f, 0.0f);
            break;
        case GameEventType::LevelStart:
            SetWindowVisible(WindowType::Home, false, 0.0f, 0.0f);
            break;
        case GameEventType::GameClear:
            // The win and the death run as routines because they must wait between hiding the play
            // and showing the outcome.
            StartRoutine(GameClear());
            break;
        case GameEventType::PlayerDeath:
            StartRoutine(GameOver());
            break;
        default:
            break;
    }
}

engine::Routine UIManager::GameClear() {
    SetWindowVisible(WindowType::Home, false, 0.0f, 0.0f);
    SetWindowVisible(WindowType::Playing, false, 0.0f, 0.0f);
    // Both windows are already told to hide, so the finished play stays in view during the wait.
    // With a delay of 1.0 s and a fade of 0.3 s, the result is fully opaque about 1.3 s after the
    // win.
    co_await engine::WaitForSeconds(RESULT_DELAY);
    SetWindowVisible(WindowType::Result, true, WINDOW_FADE, 0.0f);
}

engine::Routine UIManager::GameOver() {
    SetWindowVisible(WindowType::Playing, false, 0.0f, 0.0f);
    SetWindowVisible(WindowType::Home, false, 0.0f, 0.0f);
    // The same pattern with a shorter wait: 0.5 s plus the 0.3 s fade, about 0.8 s after the
    // death.
    co_await engine::WaitForSeconds(DEFEAT_DELAY);
    SetWindowVisible(WindowType::Defeat, true, WINDOW_FADE, 0.0f);
}

void UIManager::RegisterType(engine::TypeRegistry& registry) {
    // The names are written out by hand, so a new window needs an entry here, a case in Window, a
    // reference field and its registration below.
    registry.AddEnum<WindowType>("WindowType", {{"Home", WindowType::Home},
                                                {"Playing", WindowType::Playing},
                                                {"Tutorial", WindowType::Tutorial},
                                                {"SkinShop", WindowType::SkinShop},
                                                {"Setting", WindowType::Setting},
                                                {"Defeat", WindowType::Defeat},
                                                {"Result", WindowType::Result},
                                                {"SkinReward", WindowType::SkinReward}});
    registry.AddComponent<UIManager>("UIManager")
        .Field("_homeWindow", &UIManager::_homeWindow)
        .Field("_playingWindow", &UIManager::_playingWindow)
        .Field("_tutorialWindow", &UIManager::_tutorialWindow)
        .Field("_skinShopWindow", &UIManager::_skinShopWindow)
        .Field("_settingWindow", &UIManager::_settingWindow)
        .Field("_defeatWindow", &UIManager::_defeatWindow)
        .Field("_resultWindow", &UIManager::_resultWindow)
        .Field("_skinRewardWindow", &UIManager::_skinRewardWindow);
}

CATCHBACK_REGISTER_TYPE(UIManager);

}  // namespace game
