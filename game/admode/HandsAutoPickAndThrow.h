#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerHandAd;

/// The hands of the pick-and-throw shot: the right hand reaches for the rack's ball, takes it
/// and throws it when told to. The left hand is only shown.
class HandsAutoPickAndThrow : public engine::Behaviour {
  public:
    /// Where the right hand waits, and where it reaches to take the ball (local positions).
    static constexpr engine::Vec3 REST_POS{0.1f, 0.28f, -1.55f};
    static constexpr engine::Vec3 REACH_POS{0.0f, 0.56f, -1.23f};
    /// Seconds of the reach out and of the move back.
    static constexpr float REACH_SECONDS = 0.5f;
    /// The power of every throw of this shot.
    static constexpr float THROW_POWER = 6.0f;

    /// The reach: out to the rack, the rack's ball (child "Ball" of "BallRack") becomes the
    /// hand's own, and back.
    void PickAndGrab();
    /// Throws the held ball at `targetPos` (when the hand holds one and is not throwing).
    void ThrowToTarget(engine::Vec3 targetPos);
    /// Throws the held ball at an enemy picked at random; for a control or an animation to call.
    void ThrowRandom();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<PlayerHandAd> _rightHand;
    engine::Ref<PlayerHandAd> _leftHand;
};

}  // namespace game
