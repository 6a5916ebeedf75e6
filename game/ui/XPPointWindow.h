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

/// Holds the label of the experience total shown beside the playing window; it does nothing of
/// its own.
class XPPointWindow : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    void OnTriggerEvent(GameEventType) override {}

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Text> _totalXPText;
};

}  // namespace game
