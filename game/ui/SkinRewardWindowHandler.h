#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/ui/IGameWindow.h"

namespace engine {
class RawImage;
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

class SkinDisplay;

/// The window the result window hands over to when a hand skin was unlocked: a panel pops up
/// with the new skin turning, and the claim button goes on to the next level.
class SkinRewardWindowHandler : public engine::Behaviour,
                                public IEventSubscribable<GameEventType>,
                                public IGameWindow {
  public:
    static constexpr float POP_SECONDS = 0.4f;

    /// Goes on to the next level through the scene fade; a second tap does nothing.
    void OnClickClaimButton();

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}
    void OnTriggerEvent(GameEventType) override {}

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::RectTransform> _popupBase;
    engine::Ref<engine::RawImage> _skinDisplayRawImage;
    engine::Ref<SkinDisplay> _handSkinDisplay;
};

}  // namespace game
