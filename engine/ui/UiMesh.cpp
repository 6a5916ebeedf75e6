#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t Byte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

void UiMesh::Begin(const Placement& placement) {
    _vertices.clear();
    _usesTexture = false;
    _placement = placement;
    if (placement.clip && placement.axisAligned) {
        // The canvas-space clip rectangle seen from the graphic's own space (still a rectangle
        // without rotation).
        Vec3 a = placement.fromCanvas.MultiplyPoint({placement.clipRect.x, placement.clipRect.y, 0});
        Vec3 b =
            placement.fromCanvas.MultiplyPoint({placement.clipRect.XMax(), placement.clipRect.YMax(), 0});
        _localClip = Rect::FromMinMax({a.x, a.y}, {b.x, b.y});
    }
}

void UiMesh::Add(const UiQuad& q) {
    Vec2 lo = q.min, hi = q.max;
    if (hi.x < lo.x) std::swap(lo.x, hi.x);
    if (hi.y < lo.y) std::swap(lo.y, hi.y);
    Vec2 uvLo = q.uvMin, uvHi = q.uvMax;
    if (q.max.x < q.min.x) std::swap(uvLo.x, uvHi.x);
    if (q.max.y < q.min.y) std::swap(uvLo.y, uvHi.y);
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (w <= 0.0f || h <= 0.0f) return;

    // Clipping cuts the quad and moves its texture coordinates with it; everything the shader
    // interpolates is linear over the quad, so the cut piece looks exactly like that part of
    // the whole.
    Vec2 cLo = lo, cHi = hi;
    if (_placement.clip && _placement.axisAligned) {
        cLo = {std::max(lo.x, _localClip.x), std::max(lo.y, _localClip.y)};
        cHi = {std::min(hi.x, _localClip.XMax()), std::min(hi.y, _localClip.YMax())};
        if (cHi.x <= cLo.x || cHi.y <= cLo.y) return;
    }
    auto uvAt = [&](Vec2 p) {
        return Vec2{uvLo.x + (uvHi.x - uvLo.x) * (p.x - lo.x) / w,
                    uvLo.y + (uvHi.y - uvLo.y) * (p.y - lo.y) / h};
    };

    const float alpha = _placement.alpha;
    const Rgba tint = _placement.tint;
    Rgba c = q.color * tint;
    c.a *= alpha;
    Rgba c2 = q.color2;
    c2.a *= alpha * tint.a;
    if (c.a <= 0.0f && c2.a <= 0.0f) return;
    if (q.shade != UiShade::Shape) _usesTexture = true;

    const Vec2 corners[4] = {{cLo.x, cLo.y}, {cLo.x, cHi.y}, {cHi.x, cHi.y}, {cHi.x, cLo.y}};
    for (const Vec2& p : corners) {
        Vec3 cp = _placement.toCanvas.MultiplyPoint({p.x, p.y, 0.0f});
        Vec2 uv = uvAt(p);
        UiVertex v{};
        v.x = cp.x;
        v.y = cp.y;
        v.z = cp.z;
        v.u = uv.x;
        v.v = uv.y;
        v.lx = p.x - q.shapeCenter.x;
        v.ly = p.y - q.shapeCenter.y;
        v.hw = q.shapeHalf.x;
        v.hh = q.shapeHalf.y;
        v.r = Byte(c.r), v.g = Byte(c.g), v.b = Byte(c.b), v.a = Byte(c.a);
        v.r2 = Byte(c2.r), v.g2 = Byte(c2.g), v.b2 = Byte(c2.b), v.a2 = Byte(c2.a);
        v.p0 = q.p0;
        v.p1 = q.p1;
        v.p2 = q.p2;
        v.fill = q.fill;
        v.shade = static_cast<std::uint8_t>(q.shade);
        v.fillOrigin = q.fillOrigin;
        v.clockwise = q.clockwise ? 1 : 0;
        _vertices.push_back(v);
    }
}

}  // namespace engine
