/*
 * Places a UI root on the screen or in front of a camera, walks the RectTransforms below it, and
 * merges their graphics into one vertex array with texture runs. DrawOverlay calls Refresh, which
 * runs RefreshLayout to fill the item list and then BuildGeometry to make quads from it. Visit
 * leaves matrices and a stamp in each node's walk state; BuildGeometry and HitTest read them, so
 * the layout must be refreshed before either. Node units, canvas units and world units are kept
 * apart; without an event camera a world unit is a screen pixel.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// A mirrored or zero scale fails as well, because both diagonal terms must be positive.
bool NearlyAxisAligned(const Mat4& m) {
    // No rotation or shear in the xy plane: the x axis stays on x and the y axis on y.
    return std::fabs(m.m[0][1]) < 1e-5f && std::fabs(m.m[1][0]) < 1e-5f && m.m[0][0] > 0.0f &&
           m.m[1][1] > 0.0f;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a == b;
}

// Mesh versions are unique in the process, so a new graphic that happens to live where a
// destroyed one did is never taken for it.
std::uint64_t g_meshVersions = 0;

}  // namespace

Canvas::Canvas() = default;

// Undoes the registration if it still stands. The back pointer is cleared only while it names this
// canvas, so another canvas that has taken the node keeps its link.
Canvas::~Canvas() {
    if (_system) _system->Remove(*this);
    if (RectTransform* r = _rect.Get(); r && r->_canvas == this) r->_canvas = nullptr;
}

RectTransform& Canvas::Rect() const {
    if (RectTransform* r = _rect.Get()) return *r;
    RectTransform& r = RectTransform::Of(GetSceneObject());
    _rect = Ref<RectTransform>(&r);
    return r;
}

void Canvas::SetWorldCamera(Camera* camera) {
    _camera = Ref<Camera>(camera);
}

// Null also covers a missing or disabled camera in ScreenSpaceCamera mode; the canvas is then
// placed and drawn in screen pixels like an overlay.
Camera* Canvas::EventCamera() const {
    if (_renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
    Camera* c = _camera.Get();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        for (const auto& c : t->GetSceneObject().Components())
            if (auto* other = dynamic_cast<const Canvas*>(c.get()); other && other->IsActiveAndEnabled())
                return false;
    return true;
}

void Canvas::OnEnable() {
    RectTransform& r = Rect();
    r._canvas = this;
    Engine& engine = Engine::Current();
    _system = &engine.GetSystem<UiSystem>();
    _system->Add(*this);
    engine.GetSystem<EventSystem>();  // a canvas takes the pointer from now on
}

void Canvas::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
    if (RectTransform* r = _rect.Get(); r && r->_canvas == this) r->_canvas = nullptr;
}

// Sizes the canvas rect in canvas units, then scales the transform so that the rect fills the
// view. At 1920 pixels and scale 2 the rect is 960 units wide.
void Canvas::UpdatePlacement() {
    Camera* camera = EventCamera();
    const float w = static_cast<float>(camera ? camera->PixelWidth() : Screen::Width());
    const float h = static_cast<float>(camera ? camera->PixelHeight() : Screen::Height());
    float scale = 1.0f;
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        scale = scaler->ScaleFactorFor(w, h);
    // Written as a negated comparison so that NaN fails too. The scale is a divisor below, so zero
    // must not get through.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    _scaleFactor = scale;

    RectTransform& rect = Rect();
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({w / scale, h / scale});

    Vec3 position;
    Quat rotation;
    float worldScale = scale;
    if (camera) {
        const Transform& ct = camera->GetTransform();
        // A plane at or before the near plane would be cut away, so it is moved to one unit behind
        // it.
        float d = _planeDistance > camera->NearClipPlane() ? _planeDistance : camera->NearClipPlane() + 1.0f;
        position = ct.Position() + ct.Forward() * d;
        rotation = ct.Rotation();
        // One pixel of the camera's view at that distance, times the pixels per canvas unit.
        float tanHalf = std::tan(camera->FieldOfView() * Mathf::Deg2Rad * 0.5f);
        // The view is 2 * d * tanHalf world units high. With a 90 degree field of view, d = 100
        // and h = 1000, a pixel is 0.2 units, so scale 2 gives 0.4.
        worldScale = scale * (2.0f * d * tanHalf / h);
    } else {
        position = {w * 0.5f, h * 0.5f, 0.0f};
    }
    Transform& t = GetTransform();
    Vec3 s{worldScale, worldScale, worldScale};
    // The version test catches a transform moved by other code since the last placement; comparing
    // the wanted values alone would leave it displaced.
    if (_placed && t.Version() == _placedVersion && position == _placedPosition &&
        rotation == _placedRotation && s == _placedScale)
        return;
    if (t.Parent()) {
        t.SetPositionAndRotation(position, rotation);
        Vec3 ps = t.Parent()->LossyScale();
        // Local scale is the wanted world scale divided by the parent's: 2 under a parent scaled
        // by 4 becomes 0.5. A zero parent axis takes the wanted scale undivided.
        t.SetLocalScale(
            {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z});
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(s);
    }
    rect.Sync();  // the canvas itself is placed, not anchored: take the new position as it is
    _placed = true;
    _placedPosition = position;
    _placedRotation = rotation;
    _placedScale = s;
    // Read after the writes above, so the canvas's own changes do not count as foreign ones next
    // time.
    _placedVersion = t.Version();
}

Mat4 Canvas::CanvasToWorld() const {
    return GetTransform().LocalToWorldMatrix();
}

// The list is emptied before the early return, so a disabled or nested canvas ends with no items,
// and a following BuildGeometry drops its old vertices.
void Canvas::RefreshLayout() {
    _items.clear();
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
    UpdatePlacement();
    Visit(Rect(), Mat4::Identity(), false, Effect{1.0f, true, true, false, {}}, true);
}

void Canvas::Refresh() {
    RefreshLayout();
    BuildGeometry();
}

// Walks depth first and lists a node's graphic before its children, which puts children on top.
// The effect is passed by value, so a group or mask reaches its own subtree but not its siblings.
void Canvas::Visit(RectTransform& node, const Mat4& parentToCanvas, bool parentChanged, Effect effect,
                   bool isRoot) {
    SceneObject& o = node.GetSceneObject();
    if (!isRoot && !o.ActiveSelf()) return;
    node.Sync();
    // Fitter and grid run before the transform version is read and before the children are
    // visited, so this same pass picks up what they change.
    if (ContentSizeFitter* f = node._fitter; f && f->IsActiveAndEnabled()) f->Fit();
    if (GridLayout* g = node._grid; g && g->IsActiveAndEnabled()) g->Arrange();

    RectTransform::WalkState& w = node._walk;
    const Transform& t = node.GetTransform();
    // A changed parent forces the whole subtree to recompute, since each matrix includes its
    // parent's.
    bool changed = parentChanged || t.Version() != w.transformVersion;
    if (changed) {
        w.toCanvas = isRoot
                         ? Mat4::Identity()
                         : parentToCanvas * Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        w.fromCanvas = isRoot ? Mat4::Identity() : w.toCanvas.Inverse();
        w.axisAligned = NearlyAxisAligned(w.toCanvas);
        w.transformVersion = t.Version();
        // A stamp outlasts this pass, unlike a flag: a graphic skipped while its alpha is 0 still
        // sees later that its matrix moved, and is rebuilt.
        w.stamp = ++_stampCounter;
    }

    if (CanvasGroup* g = node._group; g && g->IsActiveAndEnabled()) {
        // Ignoring the parents replaces the inherited values but keeps the clip. A group of 0.5
        // inside another of 0.5 gives 0.25 normally, and 0.5 when it ignores them.
        if (g->IgnoreParentGroups()) {
            effect.alpha = g->Alpha();
            effect.interactable = g->Interactable();
            effect.blocks = g->BlocksRaycasts();
        } else {
            effect.alpha *= g->Alpha();
            effect.interactable = effect.interactable && g->Interactable();
            effect.blocks = effect.blocks && g->BlocksRaycasts();
        }
    }
    // The clip is kept in canvas space, so nested masks can be intersected directly. It is set
    // before the node's own graphic is listed, so a mask also clips that graphic.
    if (RectMask* m = node._mask; m && m->IsActiveAndEnabled()) {
        engine::Rect r = node._rect;
        Vec3 a = w.toCanvas.MultiplyPoint({r.x, r.y, 0});
        Vec3 b = w.toCanvas.MultiplyPoint({r.XMax(), r.YMax(), 0});
        engine::Rect mr = engine::Rect::FromMinMax({a.x, a.y}, {b.x, b.y});
        effect.clipRect = effect.clip ? engine::Rect::Intersect(effect.clipRect, mr) : mr;
        effect.clip = true;
    }
    if (Graphic* g = node._graphic; g && g->IsActiveAndEnabled())
        _items.push_back(
            {g, &node, effect.alpha, effect.interactable, effect.blocks, effect.clip, effect.clipRect});

    // The children's RectTransforms are looked up again only when the child list changed.
    const std::vector<Transform*>& children = t.Children();
    if (children != w.childTransforms) {
        w.childTransforms = children;
        w.childRects.clear();
        for (Transform* c : children)
            w.childRects.emplace_back(c->GetSceneObject().GetComponent<RectTransform>());
    }
    for (std::size_t i = 0; i < w.childRects.size(); ++i) {
        RectTransform* child = w.childRects[i].Get();
        if (!child) {
            // A RectTransform added to an existing child since the list was taken.
            Transform* ct = w.childTransforms[i];
            if (!ct->GetSceneObject().IsAlive()) continue;
            child = ct->GetSceneObject().GetComponent<RectTransform>();
            // A child without a RectTransform ends the walk there: nothing below it is laid out or
            // drawn.
            if (!child) continue;
            w.childRects[i] = Ref<RectTransform>(child);
        }
        Visit(*child, w.toCanvas, changed, effect, false);
    }
}

// Works in two stages: remake the meshes that are out of date, then bring the merged vertex array
// in line, by patching if the sequence of graphics is unchanged and by refilling it otherwise.
void Canvas::BuildGeometry() {
    _rebuilt = 0;
    _drawnScratch.clear();
    for (const Item& item : _items) {
        Graphic& g = *item.graphic;
        if (item.alpha <= 0.0f) continue;  // a hidden group draws nothing (it still catches rays)
        RectTransform& node = *item.node;
        const RectTransform::WalkState& w = node._walk;
        // The group alpha is left out of this test on purpose, as it is applied later. The clip
        // rectangle matters only while clipping is on.
        bool outdated = g._dirty || g.MeshOutdated() || g._builtStamp != w.stamp ||
                        g._builtLayout != node._layoutVersion || g._builtClip != item.clip ||
                        (item.clip && !SameRect(g._builtClipRect, item.clipRect));
        if (outdated) {
            UiMesh::Placement p;
            p.toCanvas = w.toCanvas;
            p.fromCanvas = w.fromCanvas;
            p.axisAligned = w.axisAligned;
            p.clip = item.clip;
            p.clipRect = item.clipRect;
            // Built unfaded: the groups' alpha is applied while copying, so a fading window
            // recolours its quads instead of making them again.
            p.alpha = 1.0f;
            p.tint = g._tint;
            // The square root is the length of the node's x axis in canvas units. A node scaled by
            // 1.5 on a canvas with scale factor 2 has 3 pixels per unit.
            p.pixelsPerUnit = _scaleFactor * std::sqrt(w.toCanvas.m[0][0] * w.toCanvas.m[0][0] +
                                                       w.toCanvas.m[0][1] * w.toCanvas.m[0][1]);
            g._mesh.Begin(p);
            g._mesh.SetTexture(nullptr);
            g.BuildMesh(g._mesh, node._rect);
            g._dirty = false;
            g._builtStamp = w.stamp;
            g._builtLayout = node._layoutVersion;
            g._builtClip = item.clip;
            g._builtClipRect = item.clipRect;
            g._meshVersion = ++g_meshVersions;
            ++_rebuilt;
        }
        if (g._mesh.QuadCount() == 0) continue;
        const void* tex = g._mesh.UsesTexture() ? static_cast<const void*>(g._mesh.GetTexture()) : nullptr;
        _drawnScratch.push_back({&g, g._meshVersion, g._mesh.QuadCount(), tex, item.alpha});
    }

    // Quad counts must match as well as graphics, because each graphic's offset in the merged
    // array is the sum of the counts before it.
    bool sameLayout = _drawnScratch.size() == _drawn.size();
    for (std::size_t i = 0; sameLayout && i < _drawn.size(); ++i)
        sameLayout = _drawn[i].graphic == _drawnScratch[i].graphic &&
                     _drawn[i].quads == _drawnScratch[i].quads &&
                     _drawn[i].texture == _drawnScratch[i].texture;
    if (sameLayout) {
        // Same graphics with the same quad counts: patch the changed ones in place, so the
        // upload covers only them.
        std::size_t offset = 0, from = ~std::size_t{0}, to = 0;
        // Changes are gathered into one span, including unchanged quads in between. Graphics of 2,
        // 3 and 1 quads hold vertices 0-8, 8-20 and 20-24; if the first and last change, the span
        // is 0-24.
        for (std::size_t i = 0; i < _drawn.size(); ++i) {
            const Drawn& d = _drawnScratch[i];
            std::size_t n = d.quads * 4;
            if (d.meshVersion != _drawn[i].meshVersion || d.alpha != _drawn[i].alpha) {
                CopyFaded(d.graphic->_mesh.Vertices(), d.alpha, _vertices.data() + offset);
                from = std::min(from, offset);
                to = std::max(to, offset + n);
            }
            offset += n;
        }
        // With nothing changed the version stays as it was, so the renderer is handed the same
        // version as before.
        if (to > from) {
            _dirtyFrom = from;
            _dirtyTo = to;
            ++_version;
        }
    } else {
        _vertices.clear();
        _runs.clear();
        for (const Drawn& d : _drawnScratch) {
            const auto& src = d.graphic->_mesh.Vertices();
            auto firstQuad = static_cast<std::uint32_t>(_vertices.size() / 4);
            _vertices.resize(_vertices.size() + src.size());
            CopyFaded(src, d.alpha, _vertices.data() + static_cast<std::size_t>(firstQuad) * 4);
            // Quads that sample no texture join whatever run they follow.
            const Texture* tex = static_cast<const Texture*>(d.texture);
            // Only the last run can grow, which preserves draw order. Single quads with textures
            // A, none, A, B give two runs, of three quads and one.
            if (!_runs.empty() &&
                (tex == nullptr || _runs.back().texture == tex || _runs.back().texture == nullptr)) {
                if (tex) _runs.back().texture = tex;
                _runs.back().quadCount += static_cast<std::uint32_t>(d.quads);
            } else {
                _runs.push_back({tex, firstQuad, static_cast<std::uint32_t>(d.quads)});
            }
        }
        _dirtyFrom = 0;
        _dirtyTo = _vertices.size();
        ++_version;
    }
    // From here _drawn describes what _vertices holds, which the next comparison relies on.
    std::swap(_drawn, _drawnScratch);
}

// Starts from the unfaded mesh each time, so repeated fades do not add up. The target needs room
// for the whole source. Alpha 0.5 becomes 128, and a vertex alpha of 200 becomes (200 * 128 + 127)
// / 255 = 100.
void Canvas::CopyFaded(const std::vector<UiVertex>& from, float alpha, UiVertex* to) {
    std::copy(from.begin(), from.end(), to);
    if (alpha >= 1.0f) return;
    const auto a = static_cast<unsigned>(std::lround(alpha * 255.0f));
    for (std::size_t i = 0; i < from.size(); ++i) {
        to[i].a = static_cast<std::uint8_t>((to[i].a * a + 127) / 255);
        to[i].a2 = static_cast<std::uint8_t>((to[i].a2 * a + 127) / 255);
    }
}

bool Canvas::ScreenRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    Vec3 o, d;
    if (Camera* camera = EventCamera()) {
        Ray r = camera->ScreenPointToRay(screen);
        o = r.origin;
        d = r.direction;
    } else {
        // Without a camera the ray starts far in front of the canvas plane at the pixel itself and
        // runs straight along z.
        o = {screen.x, screen.y, -1.0e5f};
        d = {0.0f, 0.0f, 1.0f};
    }
    Mat4 toCanvas = CanvasToWorld().Inverse();
    origin = toCanvas.MultiplyPoint(o);
    direction = toCanvas.MultiplyVector(d);
    return direction.SqrMagnitude() > 0.0f;
}

// Moves the ray into the node's own space, where the graphic lies in the plane z = 0. An origin z
// of -10 and a direction z of 2 meet it at t = 5; parallel rays and planes behind the origin miss.
bool Canvas::HitTest(const Item& item, const Vec3& origin, const Vec3& direction) const {
    const RectTransform::WalkState& w = item.node->_walk;
    Vec3 o = w.fromCanvas.MultiplyPoint(origin);
    Vec3 d = w.fromCanvas.MultiplyVector(direction);
    if (std::fabs(d.z) < 1e-9f) return false;
    float t = -o.z / d.z;
    if (t < 0.0f) return false;
    Vec2 local{o.x + d.x * t, o.y + d.y * t};
    if (item.clip) {
        // The clip rectangle is in canvas units, so the local hit point has to be taken back there
        // first.
        Vec3 c = w.toCanvas.MultiplyPoint({local.x, local.y, 0.0f});
        if (!item.clipRect.Contains({c.x, c.y})) return false;
    }
    return item.graphic->HitTest(local);
}

void Canvas::DrawOverlay(int width, int height) {
    Refresh();
    if (_vertices.empty() || width <= 0 || height <= 0) {
        // An existing renderer is still given an empty draw; none is created just for that.
        if (_renderer) _renderer->Draw({}, _version, 0, 0, {}, Mat4::Identity());
        return;
    }
    if (!_renderer) _renderer = std::make_unique<UiRenderer>();
    Mat4 toClip;
    if (Camera* camera = EventCamera()) {
        toClip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * CanvasToWorld();
    } else {
        // Screen pixels to clip space; z is flattened so that nothing is clipped away in depth.
        Mat4 ortho;
        // Maps 0 to -1 and the full width to 1: at width 800, x = 400 gives 400 * 2 / 800 - 1 = 0.
        ortho.m[0][0] = 2.0f / static_cast<float>(width);
        ortho.m[1][1] = 2.0f / static_cast<float>(height);
        ortho.m[2][2] = 0.0f;
        ortho.m[3][0] = -1.0f;
        ortho.m[3][1] = -1.0f;
        toClip = ortho * CanvasToWorld();
    }
    _renderer->Draw(_vertices, _version, _dirtyFrom, _dirtyTo, _runs, toClip);
}

void Canvas::RegisterType(TypeRegistry& r) {
    r.AddEnum<CanvasRenderMode>("CanvasRenderMode",
                                {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                 {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});
    // These fields bind straight to the members, so no setter checks a loaded value;
    // UpdatePlacement corrects a plane distance that is too small when it uses it.
    r.AddComponent<Canvas>("Canvas")
        .Requires<RectTransform>()
        .Field("_renderMode", &Canvas::_renderMode)
        .Field("_worldCamera", &Canvas::_camera)
        .Field("_planeDistance", &Canvas::_planeDistance)
        .Field("_sortOrder", &Canvas::_sortOrder);
}
CATCHBACK_REGISTER_TYPE(Canvas);

}  // namespace engine
