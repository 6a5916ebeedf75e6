/*
 * Moves a finger picture round a path as a hint on how to steer, until the level starts. Start
 * builds the looping tween from the path object's children, and the LevelStart event kills it and
 * hides the whole object.
 */
#include "game/ui/JoystickNavigation.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InGameEvents.h"

namespace game {

void JoystickNavigation::Awake() {
    InGameEvents::Subscribe(this);
}

void JoystickNavigation::OnDestroy() {
    InGameEvents::Dispose(this);
}

void JoystickNavigation::Start() {
    engine::SceneObject* finger = _finger.Get();
    engine::SceneObject* path = _fingerPath.Get();
    // Without a finger or a path there is no animation, but the object still hides itself on
    // LevelStart.
    if (!finger || !path) return;
    std::vector<engine::Vec3> points;
    // The order of the children is the order of the route, so rearranging them in the scene
    // changes the finger's way.
    for (engine::Transform* point : path->GetTransform().Children())
        points.push_back(engine::RectTransform::Of(point->GetSceneObject()).AnchoredPosition3D());
    if (points.empty()) return;
    _fingerTween = engine::Tweens::PathLocal(finger->GetTransform(), points, LAP_SECONDS,
                                             engine::PathType::Linear, true, 10)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1, engine::LoopType::Restart);
}

void JoystickNavigation::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::LevelStart) return;
    // The tween loops without end, so it has to be stopped by hand before the object is hidden.
    _fingerTween.Kill();
    GetSceneObject().SetActive(false);
}

void JoystickNavigation::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<JoystickNavigation>("JoystickNavigation")
        .Field("_finger", &JoystickNavigation::_finger)
        .Field("_fingerPath", &JoystickNavigation::_fingerPath);
}

CATCHBACK_REGISTER_TYPE(JoystickNavigation);

}  // namespace game
