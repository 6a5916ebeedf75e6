#pragma once

#include <cstdint>
#include <vector>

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

class BallCannon;
class LockOnTarget;
class PlayerHand;
class PlayerReticle;

/// Turns the one-finger input into the player's actions. In a normal level the right hand
/// follows the finger, rests when it is up, locks on to what the aim passes over while it holds
/// a ball, and throws on release: homing over the locked targets, or straight ahead. In a bonus
/// level a cannon takes the hand's place and fires by itself at the draggable reticle.
class PlayerHands : public engine::Behaviour,
                    public IEventSubscribable<GameEventType>,
                    public IEventSubscribable<InputEventType> {
  public:
    enum class TargetingMode : std::int32_t { Single = 0, Multiple = 1 };

    /// The finger point lies this far in front of the camera and this much higher.
    static constexpr float FINGER_DEPTH = 4.0f;
    static constexpr float FINGER_LIFT = 0.35f;
    /// How fast the hand closes on the finger point, and on its resting point.
    static constexpr float FOLLOW_RATE = 20.0f;
    static constexpr float REST_RATE = 12.0f;
    static constexpr float LOCK_RAY_LENGTH = 500.0f;
    /// A throw with nothing locked goes at the point this far beyond the hand.
    static constexpr float STRAIGHT_THROW_DISTANCE = 12.0f;
    static constexpr float CANNON_RANGE = 30.0f;
    static constexpr float CANNON_COOLTIME = 0.15f;

    bool AllowInput() const { return _allowInput; }
    /// The locked targets in lock order.
    const std::vector<engine::Ref<LockOnTarget>>& LockedTargets() const { return _lockedTargets; }

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(InputEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void CatchMode();
    void LockOn();
    void CatchModeRelease();
    void CannonRelease();

    TargetingMode _targetingMode = TargetingMode::Single;
    std::uint32_t _throwTargetLayer = 0xffffffffu;
    engine::Ref<PlayerHand> _rightHand;
    engine::Ref<engine::Transform> _lockOnRayPoint;
    engine::Ref<engine::Transform> _rightHandIdlingPos;
    engine::Ref<BallCannon> _ballCannon;
    engine::Ref<PlayerReticle> _reticle;
    bool _allowInput = false;
    bool _isBallReflected = false;
    engine::Ref<engine::Camera> _mainCam;
    float _cannonCooltime = 0.0f;
    std::vector<engine::Ref<LockOnTarget>> _lockedTargets;
};

}  // namespace game
