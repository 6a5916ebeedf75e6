#pragma once

#include <vector>

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class CanvasGroup;
class ParticleEffect;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The banner that flashes when an enemy throws a fever ball: it pops in, cycles its colours for
/// two seconds and fades; a second fever ball restarts it.
class FeverBallText : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// How long the banner stays in full, and its whole showing.
    static constexpr float HOLD_SECONDS = 2.0f;
    static constexpr float SHOW_SECONDS = 2.7f;

    void Show();
    bool IsShowing() const { return _transformSeq.IsActive(); }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Rgba> _animatedColors;
    engine::Ref<engine::Text> _feverBallText;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ParticleEffect> _appearEffect;
    engine::Sequence _transformSeq;
    engine::Sequence _colorSeq;
};

}  // namespace game
