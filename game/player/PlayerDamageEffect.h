#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class CanvasGroup;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The screen's answer to a hit: a full-screen flash that fades out, and a "dying" overlay that
/// pulses while the player lives on hurt. Death freezes the overlay where it is; with one health
/// point it never got going, so only the flash shows.
class PlayerDamageEffect : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Seconds of the flash's fade and of one swing of the overlay, and the overlay's peak alpha.
    static constexpr float FLASH_SECONDS = 0.5f;
    static constexpr float DYING_SECONDS = 0.5f;
    static constexpr float DYING_ALPHA = 0.4f;

    /// The flash: full at once, fading out.
    void ShowDamageEffect();
    /// The overlay's endless pulse.
    void ShowDyingEffect();

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::CanvasGroup> _effectImage;
    engine::Ref<engine::CanvasGroup> _dyingEffect;
};

}  // namespace game
