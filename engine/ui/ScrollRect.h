#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

namespace engine {

class TypeRegistry;
class RectTransform;

/// A scroll view: its content rectangle moves inside the viewport (its own rectangle unless
/// set; put a RectMask on the viewport to clip) when dragged along the enabled axes, glides on
/// after a flick, and is held inside the viewport. The normalised position is 0 with the
/// content's bottom (or left) edge on the viewport's and 1 with its top (or right) edge on it;
/// content smaller than the viewport sits at the top (or left).
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Share of the glide speed kept after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }

    /// 0 bottom to 1 top (see the class comment).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// 0 left to 1 right.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    /// Glide speed in canvas units per second.
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void LateUpdate() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    /// Content bounds in the viewport's space, and the viewport's own rectangle.
    bool Bounds(Vec2& contentMin, Vec2& contentMax, Vec2& viewMin, Vec2& viewMax) const;
    /// How far the content must move (viewport units) to sit inside the viewport again.
    Vec2 Overshoot() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    void MoveContent(Vec2 delta);
    bool LocalPoint(Vec2 screen, Vec2& local) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    bool _dragging = false;
    Vec2 _lastPointer{};
    Vec2 _velocity{};
};

}  // namespace engine
