#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/ui/IGameWindow.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayingWindowHandler;
class UIManager;
class UiParticleBurst;
class XPProgressView;

/// The window after a won level: the cleared level's headline with confetti, the skin-gift meter
/// filling towards the next hand skin, the rank bar taking the play's experience, and then the
/// next-level button. This is where the gift progress and the skin and ability unlocks are decided
/// and stored: once per won play, when the window starts to appear. A stored gift progress
/// outside 0 to 99 or a gifted skin index outside the catalogue (a tampered save) is taken as the
/// nearest sane value, with one error logged.
class ResultWindowHandler : public engine::Behaviour,
                            public IEventSubscribable<GameEventType>,
                            public IGameWindow {
  public:
    static constexpr float HEADER_POP_SECONDS = 0.5f;
    static constexpr float APPEAR_SECONDS = 0.4f;
    static constexpr float GIFT_DELAY = 0.5f;
    static constexpr float GIFT_SECONDS = 1.0f;
    static constexpr float XP_DELAY = 2.0f;

    /// A hand skin is unlocked by this level (the meter reached 100 towards a skin).
    bool IsSkinUnlocked() const;
    /// The gift progress before and after this level.
    int FromSkinProgress() const { return _fromSkinProgressValue; }
    int ToSkinProgress() const { return _toSkinProgressValue; }

    /// Next level: the skin reward first when a skin was unlocked; a second tap does nothing.
    void OnClickNextLevelButton();
    /// Shows the skin reward window in place of this one.
    void TransitionToSkinReward();
    /// The rank bar has finished: the next-level button comes up.
    void OnCalculatedXP();

    void WindowWillAppear() override;
    void WindowDidAppear() override;
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine AppearAnimation();
    /// The first skin of the gift order not yet unlocked, or -1.
    int FirstGiftTarget() const;
    void ShowProgress(int value);

    engine::Ref<engine::Text> _clearLevelText;
    engine::Ref<engine::Button> _nextLevelButton;
    engine::Ref<UiParticleBurst> _confetti;
    engine::Ref<engine::SceneObject> _giftProgressRoot;
    engine::Ref<engine::Text> _giftProgressText;
    engine::Ref<engine::Image> _giftProgressBackImage;
    engine::Ref<engine::Image> _giftProgressFillImage;
    engine::Ref<XPProgressView> _xpProgressView;

    int _fromSkinProgressValue = 0;
    int _toSkinProgressValue = 0;
    bool _existsUnlockableSkin = false;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<PlayingWindowHandler> _playingWindow;
    engine::Tween _giftTween;
};

}  // namespace game
