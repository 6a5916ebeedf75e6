/*
 * Places a rectangle in its parent from anchors, pivot, size delta and anchored position, and
 * keeps the object's Transform in step. Sync does this on demand: it updates the parent first,
 * recomputes the rectangle when its inputs changed, takes in moves made on the Transform directly,
 * and writes the local position back. Setters sync, store the new value, then write or sync again.
 * Children notice a changed rectangle through _layoutVersion at their own next Sync.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

struct PresetAnchors {
    AnchorPreset preset;
    Vec2 min, max;
};

// Read in both directions, by SetAnchors and by Anchors, so no two rows may share the same
// anchors. Custom has no row: setting it changes nothing.
constexpr PresetAnchors PRESETS[] = {
    {AnchorPreset::TopLeft, {0, 1}, {0, 1}},
    {AnchorPreset::Top, {0.5f, 1}, {0.5f, 1}},
    {AnchorPreset::TopRight, {1, 1}, {1, 1}},
    {AnchorPreset::Left, {0, 0.5f}, {0, 0.5f}},
    {AnchorPreset::Center, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {AnchorPreset::Right, {1, 0.5f}, {1, 0.5f}},
    {AnchorPreset::BottomLeft, {0, 0}, {0, 0}},
    {AnchorPreset::Bottom, {0.5f, 0}, {0.5f, 0}},
    {AnchorPreset::BottomRight, {1, 0}, {1, 0}},
    {AnchorPreset::StretchTop, {0, 1}, {1, 1}},
    {AnchorPreset::StretchMiddle, {0, 0.5f}, {1, 0.5f}},
    {AnchorPreset::StretchBottom, {0, 0}, {1, 0}},
    {AnchorPreset::StretchLeft, {0, 0}, {0, 1}},
    {AnchorPreset::StretchCenter, {0.5f, 0}, {0.5f, 1}},
    {AnchorPreset::StretchRight, {1, 0}, {1, 1}},
    {AnchorPreset::Stretch, {0, 0}, {1, 1}},
};

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

// With a parent, the object is created in the parent's scene.
RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
    SceneObject& o =
        parent ? Engine::Current().CreateObject(std::move(name), &parent->GetSceneObject().GetScene())
               : SceneObject::Create(std::move(name));
    if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
    return o.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    // The component lookup is cached until the Transform's parent changes. It is also repeated
    // while the cached reference is empty, so a RectTransform added to the parent later is found.
    // Only the direct parent counts, not farther ancestors.
    if (parent != _parentTransformSeen || (parent && !_parentRect)) {
        _parentTransformSeen = parent;
        _parentRect =
            Ref<RectTransform>(parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr);
    }
    return _parentRect.Get();
}

void RectTransform::Sync() const {
    const Transform& t = GetTransform();
    RectTransform* parent = ParentRect();
    // Without a parent rectangle these zeros make the size equal to _sizeDelta and put the anchor
    // point at the origin.
    Vec2 parentMin{}, parentSize{};
    std::uint64_t parentVersion = 0;
    if (parent) {
        parent->Sync();
        parentMin = parent->_rect.Min();
        parentSize = parent->_rect.Size();
        parentVersion = parent->_layoutVersion;
    }
    const bool switched = parent != _parentUsed;
    const bool relayout = _dirty || switched || parentVersion != _parentVersionSeen;
    const Vec3 local = t.LocalPosition();
    // Compares with the position last written here, so any difference comes from outside. A change
    // of z alone counts too, but gives the same anchored position again.
    const bool moved = local != _writtenLocal;
    if (!relayout && !moved) return;

    Vec2 ref = _anchorRef;
    if (relayout) {
        // Example: a parent rectangle from (-400, -300) sized 800 by 600, anchors (0, 0) to (1,
        // 1), size delta (-20, -20), pivot (0, 0.5). The size is 780 by 580, _rect is {0, -290,
        // 780, 580} relative to the pivot, and the anchor point is (-400, 0).
        Vec2 span = _anchorMax - _anchorMin;
        Vec2 size = Mul(parentSize, span) + _sizeDelta;
        Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
        ref = parentMin + Mul(parentSize, _anchorMin + Mul(span, _pivot));
        // The version rises only when the rectangle really differs, so a mere change of position
        // does not make the children lay out again.
        if (r != _rect) {
            _rect = r;
            ++_layoutVersion;
        }
    }
    if (moved) {
        // Someone moved the Transform itself (a tween, a drag, a re-parent keeping the world
        // position): that position is the truth, measured from the anchor point it was meant
        // against. After a re-parent that is the new parent's.
        Vec2 base = switched ? ref : _anchorRef;
        // With the old anchor point at (100, 0), a Transform dragged to (130, 20) gives (30, 20).
        // If the anchor point moves to (200, 0) in the same pass, the position written below is
        // (230, 20).
        _anchoredPosition = {local.x - base.x, local.y - base.y};
        _writtenLocal = local;
    }
    // Must be stored before WriteLocalPosition, which adds the anchored position to it.
    _anchorRef = ref;
    _parentUsed = parent;
    _parentVersionSeen = parentVersion;
    _dirty = false;
    WriteLocalPosition();
}

void RectTransform::WriteLocalPosition() const {
    Transform& t = const_cast<Transform&>(GetTransform());
    Vec3 local = t.LocalPosition();
    Vec3 want{_anchorRef.x + _anchoredPosition.x, _anchorRef.y + _anchoredPosition.y, local.z};
    if (want != local) t.SetLocalPosition(want);
    // Without this record the next Sync would take our own write for a move from outside.
    _writtenLocal = want;
}

void RectTransform::Changed() {
    _dirty = true;
    Sync();
}

// The first Sync settles a pending move or re-parent against the old anchors. The anchored
// position is then kept, so the element travels with its anchor point.
void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    if (_anchorMin == v) return;
    _anchorMin = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    if (_anchorMax == v) return;
    _anchorMax = v;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    if (_anchorMin == min && _anchorMax == max) return;
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}

void RectTransform::SetAnchors(AnchorPreset preset) {
    for (const PresetAnchors& p : PRESETS)
        if (p.preset == preset) SetAnchors(p.min, p.max);
}

AnchorPreset RectTransform::Anchors() const {
    for (const PresetAnchors& p : PRESETS)
        if (p.min == _anchorMin && p.max == _anchorMax) return p.preset;
    return AnchorPreset::Custom;
}

// The anchored position stays, so the rectangle shifts around it: at width 100, going from pivot x
// 0 to 0.5 changes its span from 0..100 to -50..50.
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    if (_pivot == v) return;
    _pivot = v;
    Changed();
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Brings the anchor point up to date before the new position is added to it. The rectangle
    // itself does not change, so no new layout is needed.
    Sync();
    _anchoredPosition = v;
    WriteLocalPosition();
}

Vec3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return {_anchoredPosition.x, _anchoredPosition.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vec3& v) {
    Sync();
    _anchoredPosition = {v.x, v.y};
    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    // Anchors do not affect z, so it goes straight to the Transform, and WriteLocalPosition keeps
    // the z it finds there.
    if (local.z != v.z) {
        t.SetLocalPosition({local.x, local.y, v.z});
        _writtenLocal = t.LocalPosition();
    }
    WriteLocalPosition();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (_sizeDelta == v) return;
    _sizeDelta = v;
    Changed();
}

Vec2 RectTransform::OffsetMin() const {
    Sync();
    // The distance of the lower-left corner from the lower-left anchor. Size delta (-20, -20),
    // pivot (0.5, 0.5) and position (0, 0) give (10, 10), and OffsetMax gives (-10, -10).
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}

Vec2 RectTransform::OffsetMax() const {
    Sync();
    return _anchoredPosition + Mul(_sizeDelta, Vec2::One() - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // The opposite corner is read before the size changes, as it has to stay put. With max (100,
    // 50), v (20, 10) and a centred pivot, the size delta is (80, 40) and the position (60, 30).
    Vec2 max = OffsetMax();
    Vec2 size = max - v;
    SetSizeDelta(size);
    SetAnchoredPosition(v + Mul(size, _pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = OffsetMin();
    Vec2 size = v - min;
    SetSizeDelta(size);
    SetAnchoredPosition(min + Mul(size, _pivot));
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    SetAnchors({0, 0}, {1, 1});
    // Margins shrink the parent's size, hence the minus. Left 10 and right 30 with pivot x 0.5
    // give a delta of -40 and a position of -10; in a parent 800 wide that spans 10 to 770.
    Vec2 size{-(left + right), -(top + bottom)};
    SetSizeDelta(size);
    SetAnchoredPosition(Vec2{left, bottom} + Mul(size, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Sync();
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent ? parent->_rect.Size() : Vec2{};
    Vec2 d = _sizeDelta;
    // Solves Sync's size formula for the delta: 500 wanted across half of an 800 wide parent needs
    // 100. Any axis other than 0 means height.
    if (axis == 0)
        d.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        d.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(d);
}

Rect RectTransform::GetRect() const {
    Sync();
    return _rect;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Sync();
    Mat4 m = GetTransform().LocalToWorldMatrix();
    // Corner order is lower left, upper left, upper right, lower right in the object's own space.
    out[0] = m.MultiplyPoint({_rect.x, _rect.y, 0});
    out[1] = m.MultiplyPoint({_rect.x, _rect.YMax(), 0});
    out[2] = m.MultiplyPoint({_rect.XMax(), _rect.YMax(), 0});
    out[3] = m.MultiplyPoint({_rect.XMax(), _rect.y, 0});
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // Takes the box around all four corners, so a rotated rectangle gets a larger one: a 100 by
    // 100 square turned by 45 degrees gives about 141 by 141.
    Vec2 lo{c[0].x, c[0].y}, hi = lo;
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

void RectTransform::RegisterType(TypeRegistry& r) {
    r.AddEnum<AnchorPreset>("AnchorPreset", {{"Custom", AnchorPreset::Custom},
                                             {"TopLeft", AnchorPreset::TopLeft},
                                             {"Top", AnchorPreset::Top},
                                             {"TopRight", AnchorPreset::TopRight},
                                             {"Left", AnchorPreset::Left},
                                             {"Center", AnchorPreset::Center},
                                             {"Right", AnchorPreset::Right},
                                             {"BottomLeft", AnchorPreset::BottomLeft},
                                             {"Bottom", AnchorPreset::Bottom},
                                             {"BottomRight", AnchorPreset::BottomRight},
                                             {"StretchTop", AnchorPreset::StretchTop},
                                             {"StretchMiddle", AnchorPreset::StretchMiddle},
                                             {"StretchBottom", AnchorPreset::StretchBottom},
                                             {"StretchLeft", AnchorPreset::StretchLeft},
                                             {"StretchCenter", AnchorPreset::StretchCenter},
                                             {"StretchRight", AnchorPreset::StretchRight},
                                             {"Stretch", AnchorPreset::Stretch}});
    // "_anchors" comes first so that explicit anchors written after it win.
    r.AddComponent<RectTransform>("RectTransform")
        .ObjectKey("rect")
        .Field("_anchors", &RectTransform::Anchors,
               static_cast<void (RectTransform::*)(AnchorPreset)>(&RectTransform::SetAnchors))
        .Field("_anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Field("_anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Field("_pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Field("_anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Field("_sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}
CATCHBACK_REGISTER_TYPE(RectTransform);

}  // namespace engine
