#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The point the playing camera looks at: a drag leans the view that way at a constant speed,
/// and it springs back when the finger lifts.
class CameraLookTarget : public engine::Behaviour, public IEventSubscribable<InputEventType> {
  public:
    static constexpr float SPRING_BACK_SECONDS = 0.5f;

    engine::Vec3 DefaultPos() const { return _defaultPos; }
    void OnTriggerEvent(InputEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Vec3 _defaultPos{};
    engine::Tween _posResetTween;
};

}  // namespace game
