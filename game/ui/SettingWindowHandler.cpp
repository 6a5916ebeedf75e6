/*
 * Shows the vibration switch as the stored setting has it and flips that setting on a tap. Data
 * holds the only copy of the state: the switch picture and the haptics gate both read it, so the
 * click handler writes there first and refreshes afterwards. Closing goes through the UIManager
 * that Awake finds among the parents.
 */
#include "game/ui/SettingWindowHandler.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/Data.h"
#include "game/ui/UIManager.h"

namespace game {

void SettingWindowHandler::Awake() {
    _uiManager = GetComponentInParent<UIManager>(true);
    RefreshSwitches();
}

// Takes no argument and reads the stored value itself, so the first display and a later tap share
// one path.
void SettingWindowHandler::RefreshSwitches() {
    if (engine::Image* image = _vibrationEnabledSwitch.Get())
        image->SetSprite(Data::GetVibrationEnabled() ? _switchSpriteOn : _switchSpriteOff);
}

void SettingWindowHandler::OnClickVibrationButton() {
    const bool enabled = !Data::GetVibrationEnabled();
    Data::SetVibrationEnabled(enabled);
    RefreshSwitches();
    // The game's pulses ask the stored switch each time, so a later change (or a wiped save)
    // counts at once.
    engine::Haptics::SetGate([] { return Data::GetVibrationEnabled(); });
    // The tap on the switch is felt whichever way it went.
    engine::Haptics::PlayAlways(engine::HapticKind::LightImpact);
}

void SettingWindowHandler::OnClickCloseButton() {
    // With no UIManager above this object the tap leaves the window open.
    if (UIManager* ui = _uiManager.Get())
        ui->SetWindowVisible(WindowType::Setting, false, UIManager::WINDOW_FADE, 0.0f);
}

// Both click handlers are registered by name, since no code here attaches them to a button.
void SettingWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<SettingWindowHandler>("SettingWindowHandler")
        .Field("_vibrationEnabledSwitch", &SettingWindowHandler::_vibrationEnabledSwitch)
        .Field("_switchSpriteOn", &SettingWindowHandler::_switchSpriteOn)
        .Field("_switchSpriteOff", &SettingWindowHandler::_switchSpriteOff)
        .Method("OnClickCloseButton", &SettingWindowHandler::OnClickCloseButton)
        .Method("OnClickVibrationButton", &SettingWindowHandler::OnClickVibrationButton);
}

CATCHBACK_REGISTER_TYPE(SettingWindowHandler);

}  // namespace game
