#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class CameraImpulseSource;
class CameraRig;
class TypeRegistry;
}  // namespace engine

namespace game {

/// Picks the camera rigs of the build (normal or ad capture), points the playing rig at the
/// player's look target when the player spawns, shakes the view when the player is hit and plays
/// a short fall-over when the player dies.
class PlayerCameraController : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// The death motion: after 0.1 s the view tips by these angles over 0.8 s, then shakes.
    static constexpr float DEATH_DELAY = 0.1f;
    static constexpr float DEATH_TURN_SECONDS = 0.8f;
    static constexpr float DEATH_TURN_X = -13.5f;
    static constexpr float DEATH_TURN_Y = 7.0f;
    static constexpr float DEATH_IMPULSE_GAIN = 2.0f;

    engine::CameraRig* PlayingCam() const { return _playingCam.Get(); }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void PlayDeathMotion();

    engine::Ref<engine::CameraRig> _playingCamProd;
    engine::Ref<engine::CameraRig> _goalCamProd;
    engine::Ref<engine::CameraRig> _playingCamFB;
    engine::Ref<engine::CameraRig> _goalCamFB;
    engine::Ref<engine::CameraRig> _playingCam;
    engine::Ref<engine::CameraRig> _goalCam;
    engine::Ref<engine::CameraImpulseSource> _impulseSource;
};

}  // namespace game
