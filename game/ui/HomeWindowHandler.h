#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Button;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class JoystickNavigation;
class UIManager;

/// The window over the level until the first touch starts it: a pulsing tap-to-play invitation,
/// the settings and skin-shop buttons, the finger hint on bonus levels and, in development builds
/// only, three debug buttons (the debug menu, one level back, one level on).
class HomeWindowHandler : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 0.5f;

    /// Opens the settings window.
    void OnClickSettingButton();
    /// Opens the skin shop.
    void OnClickSkinShopButton();
    /// Leaves for the debug menu scene (development builds only).
    void OnClickDebugMenuButton();
    /// Steps the stored progress one level back and replays from there (development builds only).
    void OnClickPrevLevelButton();
    /// Steps the stored progress one level on and plays from there (development builds only).
    void OnClickNextLevelButton();

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    /// Stops this window catching taps before it leaves the play, so a second tap does nothing.
    void StopTaps();

    engine::Ref<engine::Text> _tapToPlayText;
    engine::Ref<JoystickNavigation> _joystickNavigation;
    engine::Ref<engine::Button> _debugMenuButton;
    engine::Ref<engine::Button> _debugPrevLevelButton;
    engine::Ref<engine::Button> _debugNextLevelButton;
    engine::Ref<UIManager> _uiManager;
    engine::Tween _tapPulse;
};

}  // namespace game
