/*
 * Draws the health left by scaling and shifting a quad. SetBarValue starts a tween, and each of
 * its steps goes through ApplyFill, which keeps the stored fill, the colour and the quad in
 * agreement. Awake has to measure the quad before the first ApplyFill, which works from the width
 * and left edge recorded there.
 */
#include "game/enemy/HealthBar.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float GOOD_FROM = 0.7f;
constexpr float WARN_FROM = 0.35f;
constexpr float FILL_SECONDS = 0.2f;
}  // namespace

void HealthBar::Awake() {
    if (engine::MeshRenderer* fill = _barValueImage.Get()) {
        engine::Transform& t = fill->GetTransform();
        _fullWidth = t.LocalScale().x;
        // Takes the quad's origin as its centre: width 2 at x = 0 puts the left edge at -1.
        _leftEdge = t.LocalPosition().x - _fullWidth * 0.5f;
    }
    if (engine::Camera* camera = engine::Camera::Main()) _mainCamTransform = &camera->GetTransform();
    ApplyFill(1.0f);
}

void HealthBar::SetBarValue(float value) {
    engine::MeshRenderer* image = _barValueImage.Get();
    if (!image) return;
    // A second hit may come while the bar still moves. Without this, two tweens would write
    // different fills in turn; the new one starts from _fill and so carries on from what is on
    // screen.
    engine::Tweens::Kill(*image);
    engine::Tweens::To(
        *image, [this] { return _fill; },
        [this](float v) {
            ApplyFill(v);
            if (v == 0.0f) GetSceneObject().SetActive(false);
        },
        value, FILL_SECONDS)
        .SetEase(engine::Ease::OutQuart);
}

void HealthBar::ApplyFill(float fill) {
    _fill = fill;
    // The limits belong to the better state: 0.7 is still good, 0.5 is a warning, 0.2 is
    // dangerous. During a tween the colour follows the moving fill, not the final value.
    _color =
        fill >= GOOD_FROM ? _goodStateColor : (fill >= WARN_FROM ? _warnStateColor : _dangerousStateColor);
    engine::MeshRenderer* image = _barValueImage.Get();
    if (!image) return;
    engine::Transform& t = image->GetTransform();
    engine::Vec3 scale = t.LocalScale();
    scale.x = _fullWidth * fill;
    t.SetLocalScale(scale);
    engine::Vec3 position = t.LocalPosition();
    // Scaling works from the centre, so the centre must move as well. With width 2 and left edge
    // -1, a fill of 0.5 gives scale 1 and centre -0.5, which leaves the edge at -1.
    position.x = _leftEdge + scale.x * 0.5f;
    t.SetLocalPosition(position);
    image->GetMaterial().SetColor(_color);
}

void HealthBar::LateUpdate() {
    if (engine::Transform* camera = _mainCamTransform.Get()) GetTransform().SetRotation(camera->Rotation());
}

void HealthBar::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<HealthBar>("HealthBar")
        .Field("_goodStateColor", &HealthBar::_goodStateColor)
        .Field("_warnStateColor", &HealthBar::_warnStateColor)
        .Field("_dangerousStateColor", &HealthBar::_dangerousStateColor)
        .Field("_barValueImage", &HealthBar::_barValueImage);
}

CATCHBACK_REGISTER_TYPE(HealthBar);

}  // namespace game
