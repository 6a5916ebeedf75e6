#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;
class RenderTextureAsset;
class RenderSystem;

/// What a camera draws behind everything.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

/// A perspective view from its object (looking along +z). Screen points are pixels with the
/// origin at the bottom left of the camera's target (the screen, or its render texture); a
/// screen point's z is the distance in front of the camera.
class Camera : public Behaviour {
  public:
    Camera();
    ~Camera() override;

    /// The enabled camera on the first active object tagged "MainCamera", or nullptr.
    static Camera* Main();

    /// Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float n) { _near = n; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float f) { _far = f; }
    CameraClear ClearFlags() const { return _clear; }
    void SetClearFlags(CameraClear clear) { _clear = clear; }
    /// The colour a SolidColor camera clears to.
    Rgba BackgroundColor() const { return _background; }
    void SetBackgroundColor(Rgba color) { _background = color; }
    /// Bit n set: objects on layer n are drawn.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    /// Cameras draw in increasing depth (those with a target texture first).
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Where the camera draws; null draws to the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) {
        _target = std::move(target);
        _targetAsset.reset();
    }
    /// The authored render texture the camera targets (data files set this).
    const std::shared_ptr<const RenderTextureAsset>& TargetTextureAsset() const { return _targetAsset; }
    void SetTargetTextureAsset(std::shared_ptr<const RenderTextureAsset> asset);

    /// Size of the target in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// World to camera space (+z forward, left-handed).
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;

    /// A world point as (x px, y px, distance in front of the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// A screen point (x px, y px, distance in front of the camera) as a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the camera through a screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen.x, screen.y)); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    CameraClear _clear = CameraClear::Sky;
    Rgba _background{0.19f, 0.3f, 0.47f, 1.0f};
    std::uint32_t _cullingMask = 0xFFFFFFFFu;
    float _depth = 0.0f;
    std::shared_ptr<RenderTexture> _target;
    std::shared_ptr<const RenderTextureAsset> _targetAsset;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
