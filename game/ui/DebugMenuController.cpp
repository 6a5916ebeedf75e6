/*
 * Connects the testers' menu to the run's static switches and to the stored coins. The statics are
 * the source of truth: Start copies them into the toggles, and a toggle's change handler copies
 * its state back, where other code such as DebugLog reads it. Because they are static, the
 * switches outlive this scene and the scene loads that leave it. The coin buttons write through
 * Data at once, so closing the menu has nothing left to save.
 */
#include "game/ui/DebugMenuController.h"

#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/ui/NumberField.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneName.h"
#include "game/data/Data.h"

namespace game {

void DebugMenuController::Start() {
    // Pairs a toggle with the switch it shows. A new switch needs a row here, a change handler of
    // its own, and both its field and its handler in RegisterType.
    const std::pair<engine::Ref<engine::Toggle>*, bool> shown[] = {
        {&_showSceneNameToggle, ShowSceneName},
        {&_showDebugLogToggle, ShowDebugLog},
        {&_showInterstitialToggle, ShowInterstitialAds},
        {&_showRewardedToggle, ShowRewardedAds},
        {&_showBannerToggle, ShowBannerAds},
        {&_sendGAEventToggle, SendGAEvent}};
    // A toggle missing from the scene is skipped and the others are still set.
    for (auto [toggle, on] : shown)
        if (engine::Toggle* t = toggle->Get()) t->SetIsOn(on, false);
    if (engine::NumberField* field = _coinField.Get()) field->SetText(std::to_string(Data::GetStoredCoin()));
}

// Reads a toggle, or gives back the fallback when there is none. The handlers pass the switch's
// present value as the fallback, so a missing toggle leaves its switch as it was instead of
// turning it off.
bool DebugMenuController::IsOn(const engine::Ref<engine::Toggle>& toggle, bool otherwise) {
    engine::Toggle* t = toggle.Get();
    return t ? t->IsOn() : otherwise;
}

void DebugMenuController::OnClickSelectLevelButton() {
    engine::SceneManager::LoadScene(SceneName::SELECT_LEVEL);
}

// A failed erase is logged, and the main scene is entered all the same. The six switches are
// static members and not stored keys, so they survive the wipe.
void DebugMenuController::OnClickDeleteAllDataButton() {
    if (!engine::PlayerPrefs::DeleteAll())
        engine::Log::Error("DebugMenuController: the stored progress could not be erased");
    engine::SceneManager::LoadScene(SceneName::MAIN);
}

void DebugMenuController::OnClickMaxCoinButton() {
    Data::SetStoredCoin(MAX_COIN);
    // The field is rewritten to match the store; otherwise a later press of the set button would
    // store the old number again.
    if (engine::NumberField* field = _coinField.Get()) field->SetText(std::to_string(MAX_COIN));
}

void DebugMenuController::OnClickSetCoinButton() {
    engine::NumberField* field = _coinField.Get();
    // HasValue comes first because an empty field has no number to give; the stored coins then
    // stay as they are.
    if (field && field->HasValue()) Data::SetStoredCoin(field->Value());
}

void DebugMenuController::OnClickCloseButton() {
    engine::SceneManager::LoadScene(SceneName::MAIN);
}

// The handlers get no argument, so the new state is read back from the toggle itself.
void DebugMenuController::OnSceneNameToggleChanged() {
    ShowSceneName = IsOn(_showSceneNameToggle, ShowSceneName);
}
void DebugMenuController::OnDebugLogToggleChanged() {
    ShowDebugLog = IsOn(_showDebugLogToggle, ShowDebugLog);
}
void DebugMenuController::OnInterstitialToggleChanged() {
    ShowInterstitialAds = IsOn(_showInterstitialToggle, ShowInterstitialAds);
}
void DebugMenuController::OnRewardedToggleChanged() {
    ShowRewardedAds = IsOn(_showRewardedToggle, ShowRewardedAds);
}
void DebugMenuController::OnBannerToggleChanged() {
    ShowBannerAds = IsOn(_showBannerToggle, ShowBannerAds);
}
void DebugMenuController::OnGAEventToggleChanged() {
    SendGAEvent = IsOn(_sendGAEventToggle, SendGAEvent);
}

void DebugMenuController::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<DebugMenuController>("DebugMenuController")
        .Field("_showSceneNameToggle", &DebugMenuController::_showSceneNameToggle)
        .Field("_showDebugLogToggle", &DebugMenuController::_showDebugLogToggle)
        .Field("_showInterstitialToggle", &DebugMenuController::_showInterstitialToggle)
        .Field("_showRewardedToggle", &DebugMenuController::_showRewardedToggle)
        .Field("_showBannerToggle", &DebugMenuController::_showBannerToggle)
        .Field("_sendGAEventToggle", &DebugMenuController::_sendGAEventToggle)
        .Field("_coinField", &DebugMenuController::_coinField)
        .Method("OnClickSelectLevelButton", &DebugMenuController::OnClickSelectLevelButton)
        .Method("OnClickDeleteAllDataButton", &DebugMenuController::OnClickDeleteAllDataButton)
        .Method("OnClickMaxCoinButton", &DebugMenuController::OnClickMaxCoinButton)
        .Method("OnClickSetCoinButton", &DebugMenuController::OnClickSetCoinButton)
        .Method("OnClickCloseButton", &DebugMenuController::OnClickCloseButton)
        .Method("OnSceneNameToggleChanged", &DebugMenuController::OnSceneNameToggleChanged)
        .Method("OnDebugLogToggleChanged", &DebugMenuController::OnDebugLogToggleChanged)
        .Method("OnInterstitialToggleChanged", &DebugMenuController::OnInterstitialToggleChanged)
        .Method("OnRewardedToggleChanged", &DebugMenuController::OnRewardedToggleChanged)
        .Method("OnBannerToggleChanged", &DebugMenuController::OnBannerToggleChanged)
        .Method("OnGAEventToggleChanged", &DebugMenuController::OnGAEventToggleChanged);
}

CATCHBACK_REGISTER_TYPE(DebugMenuController);

}  // namespace game
