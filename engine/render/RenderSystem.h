#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Rgba.h"
#include "engine/render/SceneLook.h"
#include "engine/runtime/Engine.h"

namespace engine {

class Camera;
class MeshRenderer;
class Light;
class ParticleEffect;
class Outline;
class Material;
class GpuPrograms;
class ShadowMap;

/// Something drawn after every camera, over the whole screen (the UI canvas). Passes run in
/// increasing order.
class IOverlayPass {
  public:
    virtual ~IOverlayPass() = default;
    /// Draws into the current framebuffer (the screen), `width` x `height` pixels.
    virtual void DrawOverlay(int width, int height) = 0;
    virtual int OverlayOrder() const { return 0; }
};

/// Frame statistics of the last rendered frame.
struct RenderStats {
    int cameras = 0;
    /// Draw calls and triangles of the 3D cameras and of the overlay passes (the UI).
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int particles = 0;
    /// Seconds the render step took on this thread (with SetFinishFrames, until the GPU was done).
    double seconds = 0.0;
    /// Draws into shadow maps (not counted in drawCalls).
    int shadowDrawCalls = 0;
};

/// Draws the frame (step 6): every enabled camera in depth order, then the overlay passes.
/// Draws nothing when no GL context is current, so headless runs skip it at no cost.
class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    void OnRender() override;
    /// After animation and LateUpdate have moved things; late among the systems.
    int Order() const override { return 1000; }

    /// Draws one camera now (also used by the frame).
    void RenderCamera(Camera& camera);

    /// Adds a pass drawn after the 3D cameras; the caller keeps it alive until removed.
    void AddOverlayPass(IOverlayPass& pass);
    void RemoveOverlayPass(IOverlayPass& pass);

    /// Fog, ambient light and sky (see RenderSettings).
    SceneLook& Look() { return _look; }

    const RenderStats& Stats() const { return _stats; }
    /// Adds an overlay pass's draws to the frame's statistics (the passes draw on their own).
    void CountDraws(int drawCalls, std::int64_t triangles) {
        _stats.drawCalls += drawCalls;
        _stats.triangles += triangles;
    }
    /// Makes every rendered frame wait for the GPU before the step ends, so Stats().seconds is
    /// the whole cost of drawing it (for measuring; off by default, as it stalls the pipeline).
    void SetFinishFrames(bool finish) { _finishFrames = finish; }
    bool FinishFrames() const { return _finishFrames; }
    /// Blocks until the GPU has finished everything drawn so far (benchmarks time the whole
    /// frame with it); nothing without a context.
    static void WaitForGpu();
    /// Enabled cameras in registration order.
    const std::vector<Camera*>& Cameras() const { return _cameras; }

    // Registration by the components.
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(ParticleEffect& p);
    void Remove(ParticleEffect& p);
    void Add(Outline& o);
    void Remove(Outline& o);

  private:
    struct DrawItem {
        MeshRenderer* renderer;
        const Material* material;
        std::uint32_t subMesh;
        float distance;
    };
    void PrepareShadows(const Camera& camera);
    void DrawSky(Camera& camera, const Mat4& view, const Mat4& proj);
    void DrawItemNow(const DrawItem& item, const Mat4& viewProj, const Camera& camera);
    void DrawOutlines(Camera& camera, const Mat4& viewProj, int width, int height);
    void DrawParticles(Camera& camera, const Mat4& viewProj);

    Engine& _engine;
    std::unique_ptr<GpuPrograms> _gpu;
    std::unique_ptr<ShadowMap> _shadowMap;
    /// The camera being drawn: shadow strength (0 without shadows) and the map's lookup values.
    float _shadowStrength = 0.0f;
    float _shadowTexel = 0.0f;
    /// This frame's screen cameras draw into the multisampled stand-in for the screen.
    bool _screenMultisampled = false;
    std::vector<Camera*> _cameras;
    std::vector<MeshRenderer*> _renderers;
    std::vector<Light*> _lights;
    std::vector<ParticleEffect*> _particles;
    std::vector<Outline*> _outlines;
    std::vector<IOverlayPass*> _overlays;
    // Scratch lists kept between frames so a steady frame allocates nothing.
    std::vector<Camera*> _sortedCameras;
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    std::vector<MeshRenderer*> _outlineScratch;
    std::vector<float> _particleVerts;
    RenderStats _stats;
    bool _finishFrames = false;
    SceneLook _look;
    std::shared_ptr<Material> _defaultMaterial;
    std::shared_ptr<Material> _defaultSky;
};

}  // namespace engine
