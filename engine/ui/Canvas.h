#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasRenderMode.h"
#include "engine/ui/Rect.h"

namespace engine {

class TypeRegistry;
class Camera;
class Graphic;
class RectTransform;
class CanvasGroup;
class UiSystem;

/// The root of a UI: its RectTransform covers the screen (in canvas units, see CanvasScaler),
/// and it draws every graphic below it after the 3D view, as one overlay pass at its sort order
/// (higher draws later, on top). It lays out and rebuilds only what changed, and batches its
/// quads into one draw call per run of the same texture. A Canvas below another Canvas is laid
/// out and drawn as part of the outer one.
class Canvas : public Behaviour, public IOverlayPass {
  public:
    Canvas();
    ~Canvas() override;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    /// The camera of ScreenSpaceCamera (the UI camera).
    Camera* WorldCamera() const { return _camera.Get(); }
    void SetWorldCamera(Camera* camera);
    /// How far in front of the camera the canvas stands (world units).
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }
    /// Canvases draw in increasing sort order; on ties, in hierarchy order.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    /// Screen pixels per canvas unit (from the CanvasScaler on this object, else 1).
    float ScaleFactor() const { return _scaleFactor; }

    /// The canvas's own RectTransform.
    RectTransform& Rect() const;
    /// The camera screen conversions for this canvas go through: the world camera in
    /// ScreenSpaceCamera mode while it is enabled, else null (pixels).
    Camera* EventCamera() const;
    /// Whether no enabled Canvas is above this one.
    bool IsRootCanvas() const;

    /// Brings placement, layout and quads up to date (the draw does this).
    void Refresh();
    /// Brings placement and layout up to date and lists the graphics, without making quads
    /// (pointer raycasts do this).
    void RefreshLayout();

    /// A graphic as the last refresh found it, in draw order.
    struct Item {
        Graphic* graphic = nullptr;
        RectTransform* node = nullptr;
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clip = false;
        engine::Rect clipRect;
    };
    const std::vector<Item>& Items() const { return _items; }
    /// The ray through a screen point in canvas space; false when there is none.
    bool ScreenRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
    /// Whether the ray hits the item's graphic (inside it and inside its clip).
    bool HitTest(const Item& item, const Vec3& origin, const Vec3& direction) const;

    /// Draw calls of the last draw.
    int DrawCallCount() const { return _renderer ? _renderer->LastDrawCalls() : 0; }
    /// Quads the canvas draws now.
    std::size_t QuadCount() const { return _vertices.size() / 4; }
    /// Runs of quads (each one draw call).
    std::size_t RunCount() const { return _runs.size(); }
    /// Graphics whose quads the last refresh made again.
    int RebuiltLastRefresh() const { return _rebuilt; }
    /// Vertices sent to the GPU by the last draw.
    std::size_t UploadedLastDraw() const { return _renderer ? _renderer->LastUploadedVertices() : 0; }

    void DrawOverlay(int width, int height) override;
    int OverlayOrder() const override { return _registeredOrder; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    friend class UiSystem;
    struct Effect {
        float alpha;
        bool interactable;
        bool blocks;
        bool clip;
        engine::Rect clipRect;
    };
    struct Drawn {
        Graphic* graphic;
        std::uint64_t meshVersion;
        std::size_t quads;
        const void* texture;
        float alpha;
    };
    /// Copies a graphic's quads into the canvas's vertices, faded by its groups' alpha.
    static void CopyFaded(const std::vector<UiVertex>& from, float alpha, UiVertex* to);
    void UpdatePlacement();
    void Visit(RectTransform& node, const Mat4& parentToCanvas, bool parentChanged, Effect effect,
               bool isRoot);
    void BuildGeometry();
    Mat4 CanvasToWorld() const;

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> _camera;
    float _planeDistance = 100.0f;
    int _sortOrder = 0;
    int _registeredOrder = 0;
    float _scaleFactor = 1.0f;
    mutable Ref<RectTransform> _rect;
    UiSystem* _system = nullptr;

    // What the placement wrote last, so an unchanged screen writes nothing.
    bool _placed = false;
    Vec3 _placedPosition{};
    Quat _placedRotation{};
    Vec3 _placedScale{};
    std::uint64_t _placedVersion = 0;

    std::vector<Item> _items;
    std::vector<Drawn> _drawn;
    std::vector<Drawn> _drawnScratch;
    std::vector<UiVertex> _vertices;
    std::vector<UiDrawRun> _runs;
    std::uint64_t _version = 1;
    std::size_t _dirtyFrom = 0, _dirtyTo = 0;
    std::uint64_t _stampCounter = 0;
    int _rebuilt = 0;
    std::unique_ptr<UiRenderer> _renderer;
};

}  // namespace engine
