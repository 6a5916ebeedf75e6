#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The marker bobbing over a locked target, always facing the camera. Its owner shows it while
/// the target is locked. The marker image hangs under a holder scaled to UI units (1/1000 of a
/// world unit), so it bobs 180 units, 0.18 in the world.
class AimMarker : public engine::Behaviour {
  public:
    /// How far the image bobs up, in the holder's units.
    static constexpr float BOB_HEIGHT = 180.0f;
    static constexpr float BOB_SECONDS = 0.6f;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Transform> _markerImage;
    engine::Tween _moveYTween;
    engine::Ref<engine::Transform> _mainCamTransform;
};

}  // namespace game
