/*
 * Chooses one of two pairs of camera rigs in Awake, then drives the chosen playing rig from game
 * events. Spawning sets what it looks at, damage fires an impulse, and death releases the rig and
 * plays a tweened fall. The impulse source is taken from the chosen playing rig, so without that
 * rig there is neither a damage shake nor a death motion.
 */
#include "game/level/PlayerCameraController.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/CameraImpulseSource.h"
#include "engine/services/CameraRig.h"
#include "engine/tween/Tweens.h"
#include "game/core/BuildSettings.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"

namespace game {

void PlayerCameraController::Awake() {
    InGameEvents::Subscribe(this);
    const bool adMode = BuildSettings::IsFacebookAdMode();
    for (auto* rig : {_playingCamProd.Get(), _goalCamProd.Get()})
        if (rig) rig->GetSceneObject().SetActive(!adMode);
    for (auto* rig : {_playingCamFB.Get(), _goalCamFB.Get()})
        if (rig) rig->GetSceneObject().SetActive(adMode);
    _playingCam = adMode ? _playingCamFB : _playingCamProd;
    _goalCam = adMode ? _goalCamFB : _goalCamProd;
    // Has to follow the choice of _playingCam above, since the source is looked up on that rig's
    // object.
    if (engine::CameraRig* rig = _playingCam.Get())
        _impulseSource = rig->GetSceneObject().GetComponent<engine::CameraImpulseSource>();
}

void PlayerCameraController::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlayerCameraController::OnTriggerEvent(GameEventType eventType) {
    engine::CameraRig* rig = _playingCam.Get();
    switch (eventType) {
        case GameEventType::PlayerSpawned:
            // If no object carries the tag, the rig keeps the look-at target it had.
            if (engine::SceneObject* target =
                    engine::SceneObject::FindWithTag(TagName::PLAYER_CAMERA_LOOK_TARGET))
                if (rig) rig->SetLookAt(&target->GetTransform());
            break;
        case GameEventType::PlayerDamaged:
            if (engine::CameraImpulseSource* source = _impulseSource.Get()) source->GenerateImpulse();
            break;
        case GameEventType::PlayerDeath:
            if (rig) {
                // Both targets are released before the death motion starts; a rig still tracking
                // them would work against the rotation tween.
                rig->SetFollow(nullptr);
                rig->SetLookAt(nullptr);
            }
            PlayDeathMotion();
            break;
        default:
            break;
    }
}

void PlayerCameraController::PlayDeathMotion() {
    engine::CameraRig* rig = _playingCam.Get();
    if (!rig) return;
    engine::Transform& t = rig->GetTransform();
    engine::Sequence fall = engine::Tweens::Sequence(t);
    fall.AppendInterval(DEATH_DELAY);
    // The turn is added to the angles the rig has when the player dies: from (10, 90, 0) it ends
    // at (-3.5, 97, 0).
    fall.Append(
        engine::Tweens::RotateLocal(t, t.LocalEulerAngles() + engine::Vec3(DEATH_TURN_X, DEATH_TURN_Y, 0.0f),
                                    DEATH_TURN_SECONDS, engine::RotateMode::Fast)
            .SetEase(engine::Ease::InQuart));
    // Reached about 0.9 s after the death, the 0.1 s delay plus the 0.8 s turn. The gain is set
    // first so that it applies to this impulse.
    fall.AppendCallback([this] {
        if (engine::CameraImpulseSource* source = _impulseSource.Get()) {
            source->SetAmplitudeGain(DEATH_IMPULSE_GAIN);
            source->GenerateImpulse();
        }
    });
}

void PlayerCameraController::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerCameraController>("PlayerCameraController")
        .Field("_playingCamProd", &PlayerCameraController::_playingCamProd)
        .Field("_goalCamProd", &PlayerCameraController::_goalCamProd)
        .Field("_playingCamFB", &PlayerCameraController::_playingCamFB)
        .Field("_goalCamFB", &PlayerCameraController::_goalCamFB);
}

CATCHBACK_REGISTER_TYPE(PlayerCameraController);

}  // namespace game
