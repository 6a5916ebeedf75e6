#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ui/IGameWindow.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The window after the player's death: a header slides down, a bouncing title and the retry
/// button fade in; retry replays the same level (nothing was stored).
class DefeatWindowHandler : public engine::Behaviour, public IGameWindow {
  public:
    static constexpr float HEADER_SECONDS = 0.3f;
    static constexpr float TITLE_DELAY = 0.2f;
    static constexpr float TITLE_BOUNCE_SECONDS = 0.8f;
    static constexpr float FADE_SECONDS = 0.6f;
    static constexpr float TITLE_START_SCALE = 2.0f;

    /// Replays the level through the scene fade; a second tap does nothing.
    void OnClickRetryButton();

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;

  private:
    engine::Routine AppearAnimation();

    engine::Ref<engine::RectTransform> _headerImageRect;
    engine::Ref<engine::Graphic> _titleImage;
    engine::Ref<engine::CanvasGroup> _titleCanvasGroup;
    engine::Ref<engine::CanvasGroup> _retryButtonCanvasGroup;
    bool _appeared = false;
};

}  // namespace game
