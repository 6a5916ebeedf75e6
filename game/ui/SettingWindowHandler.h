#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ui/IGameWindow.h"

namespace engine {
class Image;
class Sprite;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIManager;

/// The settings window, opened from the home window: one switch, vibration on or off, kept in the
/// stored progress. Tapping it always answers with a light pulse (also when it just switched
/// vibration off); from then on the stored switch decides whether the game's pulses play.
class SettingWindowHandler : public engine::Behaviour, public IGameWindow {
  public:
    /// The switch picture shows the stored setting.
    void RefreshSwitches();
    /// Hides the window.
    void OnClickCloseButton();
    /// Flips the stored vibration switch.
    void OnClickVibrationButton();

    void WindowWillAppear() override {}
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Image> _vibrationEnabledSwitch;
    std::shared_ptr<const engine::Sprite> _switchSpriteOn;
    std::shared_ptr<const engine::Sprite> _switchSpriteOff;
    engine::Ref<UIManager> _uiManager;
};

}  // namespace game
