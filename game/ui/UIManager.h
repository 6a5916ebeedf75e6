#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/ui/WindowType.h"

namespace engine {
class SceneObject;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The window manager on the canvas root: shows and hides windows with a canvas-group fade,
/// tells a window when it starts and finishes appearing or disappearing, and switches windows
/// with the state of a play. A window is the root object of its window component, with a canvas
/// group; a hidden window stays active, only invisible and not catching touches.
class UIManager : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Seconds from the win to the result window, and from the death to the defeat window.
    static constexpr float RESULT_DELAY = 1.0f;
    static constexpr float DEFEAT_DELAY = 0.5f;
    /// The fade of a window that comes up over a play.
    static constexpr float WINDOW_FADE = 0.3f;

    /// Fades a window in or out over `duration` seconds after `delay`. Its touch blocking changes
    /// at once; its will- and did-callbacks come from the fade's start and end.
    void SetWindowVisible(WindowType windowType, bool isVisible, float duration, float delay);
    /// The root object of a window, or nullptr.
    engine::SceneObject* Window(WindowType windowType) const;

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine GameClear();
    engine::Routine GameOver();

    engine::Ref<engine::SceneObject> _homeWindow;
    engine::Ref<engine::SceneObject> _playingWindow;
    engine::Ref<engine::SceneObject> _tutorialWindow;
    engine::Ref<engine::SceneObject> _skinShopWindow;
    engine::Ref<engine::SceneObject> _settingWindow;
    engine::Ref<engine::SceneObject> _defeatWindow;
    engine::Ref<engine::SceneObject> _resultWindow;
    engine::Ref<engine::SceneObject> _skinRewardWindow;
};

}  // namespace game
