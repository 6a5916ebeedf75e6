/*
 * Keeps a marker image bobbing and turned to the camera.
 */
#include "game/player/AimMarker.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void AimMarker::Start() {
    // The main camera is taken once, so a later change of main camera is not followed.
    if (engine::Camera* camera = engine::Camera::Main()) _mainCamTransform = &camera->GetTransform();
    if (engine::Transform* image = _markerImage.Get()) {
        engine::Vec3 up = image->LocalPosition();
        up.y += BOB_HEIGHT;
        // From a local y of 20 the image rises to 200 and returns, 1.2 seconds a round, without
        // end.
        _moveYTween = engine::Tweens::MoveLocal(*image, up, BOB_SECONDS)
                          .SetEase(engine::Ease::InOutQuad)
                          .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void AimMarker::LateUpdate() {
    // Done in LateUpdate, after the frame's ordinary updates.
    if (engine::Transform* camera = _mainCamTransform.Get()) GetTransform().SetRotation(camera->Rotation());
}

void AimMarker::OnDestroy() {
    // The endless tween has to be stopped by hand.
    _moveYTween.Kill();
}

void AimMarker::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<AimMarker>("AimMarker").Field("_markerImage", &AimMarker::_markerImage);
}

CATCHBACK_REGISTER_TYPE(AimMarker);

}  // namespace game
