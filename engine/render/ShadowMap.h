#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/ShadowFit.h"

namespace engine {

class Camera;
class MeshRenderer;

/// The directional light's shadow map for the camera being drawn: the depth, seen from the
/// light, of every shadow caster near the view. Casters are enabled mesh renderers on the
/// camera's layers that cast shadows, drawn where their material is lit and opaque. Inside
/// engine/render only; the GL objects are made on first use and remade after a context change.
class ShadowMap {
  public:
    /// Texels along each side of the map.
    static constexpr int SIZE = 2048;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Fits the map around `camera` (shadows out to `distance`) for a light turned by
    /// `lightRotation` and draws the casters among `renderers` into it. False when nothing casts
    /// a shadow there (the camera then draws without shadows). Leaves the framebuffer unbound.
    bool Render(const Camera& camera, const Quat& lightRotation, float distance,
                const std::vector<MeshRenderer*>& renderers, int& drawCalls);

    /// The last fit (valid after a Render that returned true).
    const ShadowFit& Fit() const { return _fit; }
    /// World to map coordinates of the last fit, for the lit shader.
    const Mat4& WorldToMap() const { return _worldToMap; }
    /// The depth texture (compare mode on, for a shadow sampler); 0 before the first Render.
    std::uint32_t DepthTexture() const { return _depth; }

  private:
    bool Ensure();

    ShadowFit _fit;
    Mat4 _worldToMap;
    std::vector<MeshRenderer*> _casters;  // kept between frames so a steady frame allocates nothing
    std::uint32_t _fbo = 0, _depth = 0, _program = 0;
    std::int32_t _modelLoc = -1, _viewProjLoc = -1;
    std::uint64_t _contextId = 0;
};

}  // namespace engine
