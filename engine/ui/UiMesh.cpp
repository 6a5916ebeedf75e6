/*
 * Turns quads given in a graphic's own space into canvas-space vertices, four per quad. Begin has
 * to come first, since it empties the list and stores the placement that tint, fade, transform and
 * clipping are read from. Add writes a whole or cut rectangle, while AddRadial works out the
 * outline of a partial turn and sends it as triangles through AddPolygon. Both paths sort the
 * corners with Order, drop invisible quads through Colors and end in Corner.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t Byte(float v) {
    // Clamping keeps the cast in range; rounding goes to the nearest step, so 0.5 gives 127.5 and
    // becomes 128.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

/// The corners of the quad sorted, and its texture coordinates in the same order.
void Order(const UiQuad& q, Vec2& lo, Vec2& hi, Vec2& uvLo, Vec2& uvHi) {
    lo = q.min;
    hi = q.max;
    uvLo = q.uvMin;
    uvHi = q.uvMax;
    if (hi.x < lo.x) {
        std::swap(lo.x, hi.x);
        // The coordinates swap with the corners so a mirrored quad stays mirrored: x 30 to 10 with
        // u 0 to 1 becomes x 10 to 30 with u 1 to 0.
        std::swap(uvLo.x, uvHi.x);
    }
    if (hi.y < lo.y) {
        std::swap(lo.y, hi.y);
        std::swap(uvLo.y, uvHi.y);
    }
}

/// Cuts a convex polygon to the part inside a rectangle (one edge at a time).
int ClipPolygon(const Vec2* in, int n, const Rect& r, Vec2* out) {
    // n must not exceed 16, the size of both buffers. One edge adds at most one point to a convex
    // polygon, so a triangle leaves with at most seven.
    Vec2 a[16], b[16];
    std::copy(in, in + n, a);
    int count = n;
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        auto inside = [&](Vec2 p) {
            switch (edge) {
                case 0:
                    return p.x >= r.x;
                case 1:
                    return p.x <= r.XMax();
                case 2:
                    return p.y >= r.y;
                default:
                    return p.y <= r.YMax();
            }
        };
        // Called only when p and q lie on opposite sides of the edge, so the divisor is not zero.
        // With r.x 0, p.x -2 and q.x 6, t is 0.25.
        auto cross = [&](Vec2 p, Vec2 q) {
            float t;
            switch (edge) {
                case 0:
                    t = (r.x - p.x) / (q.x - p.x);
                    break;
                case 1:
                    t = (r.XMax() - p.x) / (q.x - p.x);
                    break;
                case 2:
                    t = (r.y - p.y) / (q.y - p.y);
                    break;
                default:
                    t = (r.YMax() - p.y) / (q.y - p.y);
                    break;
            }
            return p + (q - p) * t;
        };
        int m = 0;
        // Stopping at 15 leaves room for the two points one turn can write.
        for (int i = 0; i < count && m < 15; ++i) {
            Vec2 p = a[i], q = a[(i + 1) % count];
            bool pin = inside(p), qin = inside(q);
            if (pin) b[m++] = p;
            // A side going out gives p and the crossing; one coming in gives just the crossing, as
            // q is written on its own turn.
            if (pin != qin && m < 16) b[m++] = cross(p, q);
        }
        count = m;
        std::copy(b, b + m, a);
    }
    std::copy(a, a + count, out);
    return count;
}

}  // namespace

void UiMesh::Begin(const Placement& placement) {
    _vertices.clear();
    _usesTexture = false;
    _placement = placement;
    // _localClip is refreshed only under these two flags, so readers must test the same pair
    // before using it.
    if (placement.clip && placement.axisAligned) {
        // The canvas-space clip rectangle seen from the graphic's own space (still a rectangle
        // without rotation).
        Vec3 a = placement.fromCanvas.MultiplyPoint({placement.clipRect.x, placement.clipRect.y, 0});
        Vec3 b =
            placement.fromCanvas.MultiplyPoint({placement.clipRect.XMax(), placement.clipRect.YMax(), 0});
        _localClip = Rect::FromMinMax({a.x, a.y}, {b.x, b.y});
    }
}

bool UiMesh::Colors(const UiQuad& q, Rgba& c, Rgba& c2) {
    c = q.color * _placement.tint;
    c.a *= _placement.alpha;
    c2 = q.color2;
    // The second colour takes the tint's alpha but not its red, green or blue: 0.8 under group
    // alpha 0.5 and tint alpha 0.5 ends at 0.2.
    c2.a *= _placement.alpha * _placement.tint.a;
    // Both must be invisible, so a clear fill with a visible border is still drawn.
    if (c.a <= 0.0f && c2.a <= 0.0f) return false;
    if (q.shade != UiShade::Shape) _usesTexture = true;
    return true;
}

void UiMesh::Corner(const UiQuad& q, Vec2 p, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Rgba c, Rgba c2) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    Vec3 cp = _placement.toCanvas.MultiplyPoint({p.x, p.y, 0.0f});
    UiVertex v{};
    v.x = cp.x;
    v.y = cp.y;
    v.z = cp.z;
    // Measured against the uncut quad, whose width and height the callers have checked: with lo.x
    // 10, hi.x 30 and u 0 to 1, a cut at p.x 15 gets u 0.25.
    v.u = uvLo.x + (uvHi.x - uvLo.x) * (p.x - lo.x) / w;
    v.v = uvLo.y + (uvHi.y - uvLo.y) * (p.y - lo.y) / h;
    v.lx = p.x - q.shapeCenter.x;
    v.ly = p.y - q.shapeCenter.y;
    v.hw = q.shapeHalf.x;
    v.hh = q.shapeHalf.y;
    v.r = Byte(c.r), v.g = Byte(c.g), v.b = Byte(c.b), v.a = Byte(c.a);
    v.r2 = Byte(c2.r), v.g2 = Byte(c2.g), v.b2 = Byte(c2.b), v.a2 = Byte(c2.a);
    v.p0 = q.p0;
    v.p1 = q.p1;
    v.p2 = q.p2;
    v.shade = static_cast<std::uint8_t>(q.shade);
    _vertices.push_back(v);
}

void UiMesh::Add(const UiQuad& q) {
    Vec2 lo, hi, uvLo, uvHi;
    Order(q, lo, hi, uvLo, uvHi);
    if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f) return;
    Rgba c, c2;
    if (!Colors(q, c, c2)) return;

    // Clipping cuts the quad and moves its texture coordinates with it; everything the shader
    // interpolates is linear over the quad, so the cut piece looks exactly like that part of
    // the whole.
    Vec2 cLo = lo, cHi = hi;
    if (_placement.clip && _placement.axisAligned) {
        cLo = {std::max(lo.x, _localClip.x), std::max(lo.y, _localClip.y)};
        cHi = {std::min(hi.x, _localClip.XMax()), std::min(hi.y, _localClip.YMax())};
        if (cHi.x <= cLo.x || cHi.y <= cLo.y) return;
    }
    const Vec2 corners[4] = {{cLo.x, cLo.y}, {cLo.x, cHi.y}, {cHi.x, cHi.y}, {cHi.x, cLo.y}};
    for (const Vec2& p : corners)
        Corner(q, p, lo, hi, uvLo, uvHi, c, c2);
}

void UiMesh::AddPolygon(const UiQuad& q, const Vec2* points, int count) {
    Vec2 lo, hi, uvLo, uvHi;
    Order(q, lo, hi, uvLo, uvHi);
    if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f || count < 3) return;
    Rgba c, c2;
    if (!Colors(q, c, c2)) return;
    Vec2 clipped[16];
    const Vec2* poly = points;
    if (_placement.clip && _placement.axisAligned) {
        count = ClipPolygon(points, count, _localClip, clipped);
        poly = clipped;
    }
    // A fan of triangles, each a quad whose last corner repeats its third.
    for (int i = 1; i + 1 < count; ++i) {
        Corner(q, poly[0], lo, hi, uvLo, uvHi, c, c2);
        Corner(q, poly[i], lo, hi, uvLo, uvHi, c, c2);
        Corner(q, poly[i + 1], lo, hi, uvLo, uvHi, c, c2);
        // The repeat keeps four vertices per entry, which QuadCount divides by; five points give
        // three entries.
        Corner(q, poly[i + 1], lo, hi, uvLo, uvHi, c, c2);
    }
}

void UiMesh::AddRadial(const UiQuad& q, float amount, int origin, bool clockwise) {
    // The negated test also turns away NaN.
    if (!(amount > 0.0f)) return;
    if (amount >= 1.0f) {
        Add(q);
        return;
    }
    Vec2 lo, hi, uvLo, uvHi;
    Order(q, lo, hi, uvLo, uvHi);
    const Vec2 c = (lo + hi) * 0.5f;
    const Vec2 half = (hi - lo) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const float turn = 2.0f * Mathf::PI;
    const float start =
        static_cast<float>(origin - 1) * (turn * 0.25f);  // bottom -90, right 0, top 90, left 180
    const float sweep = amount * turn;
    const float dir = clockwise ? -1.0f : 1.0f;
    auto onEdge = [&](float angle) {
        Vec2 d{std::cos(angle), std::sin(angle)};
        // The nearer side stops the ray; a direction almost parallel to a side gets a huge
        // distance instead of a division by zero. For half size 4 by 2 at 45 degrees, y wins and
        // the point is (2, 2).
        float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    // The boundary from the start to the end of the sweep, through the corners passed.
    float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                             std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    float offsets[4];
    for (int i = 0; i < 4; ++i) {
        float off = dir * (cornerAngles[i] - start);
        off = std::fmod(off, turn);
        // fmod keeps the sign of its input, so negative offsets are moved up a turn. On a square
        // swept clockwise from the top, the corner at 135 degrees gives -45, then 315.
        if (off < 0) off += turn;
        offsets[i] = off;
    }
    std::sort(offsets, offsets + 4);
    Vec2 boundary[6];
    int n = 0;
    boundary[n++] = onEdge(start);
    // A corner on either end of the sweep is skipped, as it would only add an empty triangle. Half
    // a turn clockwise from the top of a square passes the corners at 45 and 135 degrees, giving
    // four points and three triangles.
    for (float off : offsets)
        if (off > 1e-5f && off < sweep - 1e-5f) boundary[n++] = onEdge(start + dir * off);
    boundary[n++] = onEdge(start + dir * sweep);
    for (int i = 0; i + 1 < n; ++i) {
        const Vec2 tri[3] = {c, boundary[i], boundary[i + 1]};
        AddPolygon(q, tri, 3);
    }
}

}  // namespace engine
