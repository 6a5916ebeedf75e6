#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class NavMeshSurface;
class TypeRegistry;
}  // namespace engine

namespace game {

/// Rebuilds the navigation mesh of the level just loaded, first among the level's listeners,
/// then announces NavMeshBuilded.
class NavMeshBuilder : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Runs ahead of the other components of a load, so it hears LevelLoaded first.
    static constexpr int EXECUTION_ORDER = -103;

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::NavMeshSurface> _surface;
};

}  // namespace game
