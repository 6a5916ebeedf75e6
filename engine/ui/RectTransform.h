#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/AnchorPreset.h"
#include "engine/ui/Rect.h"

namespace engine {

class TypeRegistry;
class SceneObject;
class Graphic;
class CanvasGroup;
class Canvas;
class RectMask;
class ContentSizeFitter;
class GridLayout;

/// The UI rectangle of an object, next to its Transform. The rectangle is placed in the parent's
/// rectangle by anchors (fractions of the parent), a pivot (fraction of itself), an anchored
/// position (pivot offset from the anchor point) and a size delta (size beyond the anchors'
/// span). It drives the Transform's local x and y; the Transform keeps rotation, scale and z,
/// and a local position written to the Transform directly (a tween, a drag) is read back as the
/// anchored position. The layout is worked out when something it depends on changed, never as a
/// per-frame pass.
class RectTransform : public Component {
  public:
    RectTransform();
    ~RectTransform() override;

    /// Makes an active UI object with a RectTransform under `parent` (a root of the active scene
    /// when null).
    static RectTransform& Create(std::string name, RectTransform* parent = nullptr);
    /// The object's RectTransform, added when it has none.
    static RectTransform& Of(SceneObject& object);

    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Sets both anchors from a preset (the pivot stays).
    void SetAnchors(AnchorPreset preset);
    /// The preset the anchors match, or Custom.
    AnchorPreset Anchors() const;
    /// The point of the rectangle that the anchored position places: (0, 0) bottom left,
    /// (1, 1) top right.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v);
    /// Offset of the pivot from the anchor reference point, in the parent's units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    /// The anchored position with the Transform's local z.
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& v);
    /// Size beyond the span of the anchors (the plain size when both anchors are equal).
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);
    /// Stretches over the parent with margins from each edge.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    /// Sets the size along x (axis 0) or y (1) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in its own space: origin at the pivot.
    Rect GetRect() const;
    /// The rectangle's width and height.
    Vec2 Size() const { return GetRect().Size(); }
    /// The four corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 out[4]) const;
    /// The world-space bounds of the corners (screen pixels on an overlay canvas).
    Rect WorldRect() const;
    /// The parent object's RectTransform, or nullptr.
    RectTransform* ParentRect() const;
    /// Bumped whenever the rectangle's size or placement inside its own space changes.
    std::uint64_t LayoutVersion() const {
        Sync();
        return _layoutVersion;
    }

    static void RegisterType(TypeRegistry& registry);

  private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask;
    friend class ContentSizeFitter;
    friend class GridLayout;

    /// Brings the cached rectangle and the Transform's position up to date with the parent.
    void Sync() const;
    void WriteLocalPosition() const;
    void Changed();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    mutable Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100.0f, 100.0f};

    // The layout as last worked out.
    mutable Rect _rect;
    mutable Vec2 _anchorRef{};
    mutable Vec3 _writtenLocal{};
    mutable std::uint64_t _layoutVersion = 1;
    mutable bool _dirty = true;
    mutable const Transform* _parentTransformSeen = nullptr;
    mutable Ref<RectTransform> _parentRect;
    mutable const RectTransform* _parentUsed = nullptr;
    mutable std::uint64_t _parentVersionSeen = 0;

    // What the canvas found on this object (set by those components while they are live).
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    RectMask* _mask = nullptr;
    ContentSizeFitter* _fitter = nullptr;
    GridLayout* _grid = nullptr;
    Canvas* _canvas = nullptr;

    // The canvas's view of this node, refreshed by its walk.
    struct WalkState {
        Mat4 toCanvas;    // this object's space to the canvas root's space
        Mat4 fromCanvas;  // the inverse
        std::uint64_t transformVersion = ~0ull;
        std::uint64_t layoutVersion = 0;
        std::uint64_t stamp = 0;  // bumped when toCanvas changes
        bool axisAligned = true;  // toCanvas has no rotation
        std::vector<Transform*> childTransforms;
        std::vector<Ref<RectTransform>> childRects;
    };
    WalkState _walk;
};

}  // namespace engine
