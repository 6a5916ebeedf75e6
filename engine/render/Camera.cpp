/*
 * Registers enabled cameras with the render system and converts between world space and target
 * pixels. Sizes are read from the target on each call, so a resized screen or texture takes effect
 * without any notification. WorldToScreenPoint and ScreenToWorldPoint are inverses built on the
 * same field of view and aspect, and rays are derived from the latter.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTextureAsset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Camera::Camera() = default;

Camera::~Camera() {
    // Covers a camera destroyed while still enabled; OnDisable clears the pointer, so removal is
    // not repeated.
    if (_system) _system->Remove(*this);
}

void Camera::OnEnable() {
    _system = &Engine::Current().GetSystem<RenderSystem>();
    _system->Add(*this);
}

void Camera::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    RenderSystem* sys = Engine::Current().FindSystem<RenderSystem>();
    if (!sys) return nullptr;
    // Enabled cameras only are registered, so this is allocation-free and skips inactive ones.
    for (Camera* c : sys->Cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::SetTargetTextureAsset(std::shared_ptr<const RenderTextureAsset> asset) {
    // The texture must be fetched before the move on the next line empties `asset`.
    _target = asset ? asset->Get() : nullptr;
    _targetAsset = std::move(asset);
}

int Camera::PixelWidth() const {
    return _target ? _target->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return _target ? _target->Height() : Screen::Height();
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale is used on purpose: a scaled object must not stretch its camera's view.
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    // With a 90 degree field of view and a 200x100 target, the camera-space point (2, 1, 2) has
    // ndc (0.5, 0.5) and lands on pixel (150, 75) with z 2.
    Vec3 v = WorldToCameraMatrix().MultiplyPoint(world);
    float tanHalf = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Straight from the pinhole model rather than the clip matrix, so points behind the camera
    // still map to a finite (mirrored) position as with other engines.
    float z = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
    float ndcX = v.x / (z * tanHalf * Aspect());
    float ndcY = v.y / (z * tanHalf);
    return {(ndcX * 0.5f + 0.5f) * PixelWidth(), (ndcY * 0.5f + 0.5f) * PixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    float tanHalf = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    float ndcX = screen.x / PixelWidth() * 2.0f - 1.0f;
    float ndcY = screen.y / PixelHeight() * 2.0f - 1.0f;
    // Undoes the projection: pixel (150, 75) at depth 2 in the same 200x100 view gives (2, 1, 2)
    // again.
    Vec3 local(ndcX * screen.z * tanHalf * Aspect(), ndcY * screen.z * tanHalf, screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // Two points on the same pixel, one unit of depth apart, give the direction; the ray therefore
    // starts on the near plane, not at the camera's position.
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _near});
    Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _near + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

}  // namespace engine
