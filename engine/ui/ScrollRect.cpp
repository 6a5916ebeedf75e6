/*
 * Scrolls by shifting the content's anchored position, with distances measured in the viewport's
 * space. Dragging, gliding and setting a normalised position all end in MoveContent, and Overshoot
 * supplies the correction that brings the content back within the viewport. While a drag is on,
 * OnDrag moves and holds the content and records a velocity; once it ends, LateUpdate spends that
 * velocity and does the holding. Both use unscaled time, so scrolling does not depend on the
 * game's time scale.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

namespace engine {

void ScrollRect::SetContent(RectTransform* content) {
    _content = Ref<RectTransform>(content);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = Ref<RectTransform>(viewport);
}

// Takes the content's corners through world space into the viewport's, so scale or rotation
// between the two is accounted for; rotated content gets its enclosing box. False when there is no
// content or no viewport, and the outputs then mean nothing.
bool ScrollRect::Bounds(Vec2& cMin, Vec2& cMax, Vec2& vMin, Vec2& vMax) const {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return false;
    Rect vr = view->GetRect();
    vMin = vr.Min();
    vMax = vr.Max();
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    const Transform& vt = view->GetTransform();
    cMin = cMax = {};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = vt.InverseTransformPoint(corners[i]);
        Vec2 q{p.x, p.y};
        // The first corner seeds the bounds. Growing them from zero would wrongly take in the
        // viewport's origin.
        if (i == 0) {
            cMin = cMax = q;
        } else {
            cMin = {std::min(cMin.x, q.x), std::min(cMin.y, q.y)};
            cMax = {std::max(cMax.x, q.x), std::max(cMax.y, q.y)};
        }
    }
    return true;
}

float ScrollRect::Normalized(int axis) const {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return 0.0f;
    float lo = axis == 0 ? cMin.x : cMin.y, hi = axis == 0 ? cMax.x : cMax.y;
    float vlo = axis == 0 ? vMin.x : vMin.y, vhi = axis == 0 ? vMax.x : vMax.y;
    float hidden = (hi - lo) - (vhi - vlo);
    // Nothing is hidden, so report the place where small content rests, left or top; this also
    // keeps the division below away from zero.
    if (hidden <= 0.0f) return axis == 0 ? 0.0f : 1.0f;
    // Content 300 high in a view 100 high hides 200; with its low edge 50 below the view's, the
    // position is 50 / 200 = 0.25.
    return (vlo - lo) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return;
    float lo = axis == 0 ? cMin.x : cMin.y, hi = axis == 0 ? cMax.x : cMax.y;
    float vlo = axis == 0 ? vMin.x : vMin.y, vhi = axis == 0 ? vMax.x : vMax.y;
    float hidden = (hi - lo) - (vhi - vlo);
    if (hidden <= 0.0f) return;
    value = Mathf::Clamp01(value);
    // The content's low edge goes to where that share of the hidden part is below the view.
    float wantLo = vlo - value * hidden;
    Vec2 delta = axis == 0 ? Vec2{wantLo - lo, 0} : Vec2{0, wantLo - lo};
    MoveContent(delta);
    // Ends any glide, which would otherwise carry the content away from the requested position in
    // the next LateUpdate.
    _velocity = {};
}

float ScrollRect::VerticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(1, value);
}
float ScrollRect::HorizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(0, value);
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view || (delta.x == 0 && delta.y == 0)) return;
    // The delta is in the viewport's space; the content's anchored position is in its parent's.
    const Transform& vt = view->GetTransform();
    // Converts two points and subtracts them, so translations cancel out while scale and rotation
    // still apply to the distance.
    Vec3 a = vt.TransformPoint({0, 0, 0}), b = vt.TransformPoint({delta.x, delta.y, 0});
    Vec3 pa = a, pb = b;
    if (const Transform* p = content->GetTransform().Parent()) {
        pa = p->InverseTransformPoint(a);
        pb = p->InverseTransformPoint(b);
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + Vec2{pb.x - pa.x, pb.y - pa.y});
}

Vec2 ScrollRect::Overshoot() const {
    Vec2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return {};
    // Correction along one axis. With a view from 0 to 100 and content from 20 to 320, the low
    // edge has come inside, so d = 0 - 20 = -20 moves it back. topFirst picks the edge that small
    // content lines up with.
    auto axis = [](float lo, float hi, float vlo, float vhi, bool topFirst) {
        float d = 0.0f;
        if (hi - lo <= vhi - vlo)
            d = topFirst ? vhi - hi : vlo - lo;  // small content sits at the start
        else if (lo > vlo)
            d = vlo - lo;
        else if (hi < vhi)
            d = vhi - hi;
        // Rounding leaves hundredths; moving for them would rebuild the content every frame.
        return std::fabs(d) < 0.01f ? 0.0f : d;
    };
    return {_horizontal ? axis(cMin.x, cMax.x, vMin.x, vMax.x, false) : 0.0f,
            _vertical ? axis(cMin.y, cMax.y, vMin.y, vMax.y, true) : 0.0f};
}

// Uses the event camera of the canvas above, so pointer positions end up in the same space as
// Bounds. Without a canvas the screen point is taken as a world point.
bool ScrollRect::LocalPoint(Vec2 screen, Vec2& local) const {
    RectTransform* view = Viewport();
    if (!view) return false;
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    return RectUtility::ScreenPointToLocalPointInRectangle(*view, screen,
                                                           canvas ? canvas->EventCamera() : nullptr, local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    // From where the finger went down, so that the content stays under it once the drag has
    // passed the threshold.
    _dragging = LocalPoint(data.pressPosition, _lastPointer);
    // Touching the content stops a glide still under way.
    _velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!_dragging) return;
    Vec2 p;
    if (!LocalPoint(data.position, p)) return;
    Vec2 d = p - _lastPointer;
    // Stored even when the content is held at an edge, so reversing the drag moves the content at
    // once instead of first making up the distance dragged past it.
    _lastPointer = p;
    if (!_horizontal) d.x = 0;
    if (!_vertical) d.y = 0;
    MoveContent(d);
    // Held inside the view while dragging too.
    MoveContent(Overshoot());
    float dt = Time::UnscaledDeltaTime();
    // Comes from the pointer's movement, not from what the content managed after being held;
    // LateUpdate cancels the part that runs into an edge.
    if (dt > 0) _velocity = d * (1.0f / dt);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!_inertia) _velocity = {};
}

void ScrollRect::LateUpdate() {
    if (_dragging) return;
    float dt = Time::UnscaledDeltaTime();
    if (_inertia && (_velocity.x != 0 || _velocity.y != 0) && dt > 0) {
        MoveContent(_velocity * dt);
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 drops to 135 after one second, in however many steps.
        _velocity *= std::pow(_decelerationRate, dt);
        // Exponential decay would hardly ever reach zero, so a glide slower than one unit per
        // second is ended here.
        if (_velocity.Magnitude() < 1.0f) _velocity = {};
    }
    Vec2 over = Overshoot();
    // Checked without a glide too, so content that was resized or moved by other code is pulled
    // back. Only the axis that was corrected loses its speed.
    if (over.x != 0 || over.y != 0) {
        MoveContent(over);
        if (over.x != 0) _velocity.x = 0;
        if (over.y != 0) _velocity.y = 0;
    }
}

void ScrollRect::RegisterType(TypeRegistry& r) {
    r.AddComponent<ScrollRect>("ScrollRect")
        .Requires<RectTransform>()
        .Field("_content", &ScrollRect::_content)
        .Field("_viewport", &ScrollRect::_viewport)
        .Field("_horizontal", &ScrollRect::_horizontal)
        .Field("_vertical", &ScrollRect::_vertical)
        .Field("_inertia", &ScrollRect::_inertia)
        .Field("_decelerationRate", &ScrollRect::_decelerationRate);
}
CATCHBACK_REGISTER_TYPE(ScrollRect);

}  // namespace engine
