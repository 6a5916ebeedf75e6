/*
 * Renders one hand-skin model at a time into an off-screen texture that a window can put on
 * screen. Awake makes the texture and keeps the camera off; Show hides all the models, switches on
 * one child of the model root, renews the turn and enables the camera last, once there is a model
 * to see. The turn is applied to the root, so one tween serves whichever child is active.
 */
#include "game/ui/SkinDisplay.h"

#include <algorithm>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void SkinDisplay::Awake() {
    _camera = GetComponentInChildren<engine::Camera>(true);
    _renderTexture = std::make_shared<engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, 24);
    if (engine::Camera* camera = _camera.Get()) {
        camera->SetTargetTexture(_renderTexture);
        camera->SetEnabled(false);
    }
    HideAllSkins();
}

void SkinDisplay::HideAllSkins() {
    _shown = -1;
    if (engine::Transform* models = _models.Get())
        for (engine::Transform* model : models->Children())
            model->GetSceneObject().SetActive(false);
}

void SkinDisplay::Show(int skinIndex, bool shouldRotate) {
    HideAllSkins();
    engine::Transform* models = _models.Get();
    if (!models || models->ChildCount() == 0) {
        engine::Log::Error("SkinDisplay: there are no skin models to show");
        return;
    }
    // With 5 models, index 7 becomes 4 and -1 becomes 0. The childless case has to return above,
    // because clamp needs an upper bound that is not below the lower one.
    const int index = std::clamp(skinIndex, 0, models->ChildCount() - 1);
    if (index != skinIndex)
        engine::Log::Error("SkinDisplay: there is no model of hand skin " + std::to_string(skinIndex) +
                           "; showing skin " + std::to_string(index));
    models->GetChild(index)->GetSceneObject().SetActive(true);
    _shown = index;
    // Killed first so that repeated calls never stack two turns on the root. The new turn ends 360
    // degrees from where it starts, the same orientation, so its endless restart shows no jump.
    _modelRotateTween.Kill();
    if (shouldRotate)
        _modelRotateTween =
            engine::Tweens::Rotate(*models, models->EulerAngles() + engine::Vec3(0.0f, 360.0f, 0.0f),
                                   TURN_SECONDS, engine::RotateMode::FullTurn)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
    if (engine::Camera* camera = _camera.Get()) camera->SetEnabled(true);
}

void SkinDisplay::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<SkinDisplay>("SkinDisplay").Field("_models", &SkinDisplay::_models);
}

CATCHBACK_REGISTER_TYPE(SkinDisplay);

}  // namespace game
