#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The round's experience total on the playing window: each award pulses the label and counts
/// it up from what it shows to the new total.
class TotalRoundXPText : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    static constexpr float PULSE_SCALE = 1.3f;
    static constexpr float PULSE_SECONDS = 0.25f;
    static constexpr float COUNT_SECONDS = 0.5f;

    int CurrentScore() const { return _currentScore; }
    void Add(int value);
    void OnTriggerEvent(GameEventType) override {}

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Text> _text;
    int _currentScore = 0;
};

}  // namespace game
