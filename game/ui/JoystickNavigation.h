#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class SceneObject;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The finger hint of bonus levels: a finger picture looping over the control area along the
/// points under `_fingerPath` (their anchored positions, in child order) until the level starts.
/// The home window switches it on when a bonus level has loaded.
class JoystickNavigation : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    static constexpr float LAP_SECONDS = 2.0f;

    /// Whether the finger is moving.
    bool IsMoving() const { return _fingerTween.IsActive(); }

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::SceneObject> _finger;
    engine::Ref<engine::SceneObject> _fingerPath;
    engine::Tween _fingerTween;
};

}  // namespace game
