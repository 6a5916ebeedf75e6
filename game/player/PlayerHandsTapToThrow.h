#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

namespace engine {
class Camera;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerHand;

/// A simpler controller for the same hand, for set-ups where the player only taps: the hand
/// starts with a ball, rests where it is, and each release throws its ball at the point under the
/// finger. No lock-on; the hand still catches balls that touch it.
class PlayerHandsTapToThrow : public engine::Behaviour,
                              public IEventSubscribable<GameEventType>,
                              public IEventSubscribable<InputEventType> {
  public:
    static constexpr float AIM_RANGE = 20.0f;
    static constexpr float REST_RATE = 12.0f;

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(InputEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void ThrowBall();

    std::uint32_t _throwTargetLayer = 0xffffffffu;
    engine::Ref<PlayerHand> _rightHand;
    engine::Ref<engine::Transform> _rightHandIdlingPos;
    bool _allowInput = false;
    engine::Ref<engine::Camera> _mainCam;
    engine::Vec3 _lastTouchPos{};
};

}  // namespace game
