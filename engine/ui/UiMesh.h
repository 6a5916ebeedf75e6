#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/render/UiVertex.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

/// One quad as a graphic describes it, in the graphic's own space (origin at its pivot).
struct UiQuad {
    Vec2 min, max;                  // corners
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // texture coordinates at the corners
    Rgba color = Rgba::White();
    Rgba color2 = Rgba::Clear();  // border or outline colour
    UiShade shade = UiShade::Shape;
    float p0 = 0, p1 = 0, p2 = 0;  // see UiVertex
    float fill = 1.0f;             // radial fill amount
    std::uint8_t fillOrigin = 2;   // 0 bottom, 1 right, 2 top, 3 left
    bool clockwise = true;
    Vec2 shapeCenter{};  // the shape the per-pixel maths sees: its centre and half size
    Vec2 shapeHalf{};
};

/// The quads of one graphic in canvas space, made by the graphic when something it shows
/// changed and kept until the next change. Clipping by masks and the canvas-group alpha are
/// applied as quads are added.
class UiMesh {
  public:
    /// What the canvas knows about where the graphic is drawn.
    struct Placement {
        Mat4 toCanvas;               // the graphic's space to canvas space
        Mat4 fromCanvas;             // the inverse
        bool axisAligned = true;     // no rotation: clipping works on rectangles
        bool clip = false;           // clipRect applies
        Rect clipRect;               // in canvas space
        float alpha = 1.0f;          // the canvas groups' alpha
        float pixelsPerUnit = 1.0f;  // screen pixels per unit of the graphic's own space
        Rgba tint = Rgba::White();
    };

    /// Starts over for a new placement.
    void Begin(const Placement& placement);
    /// Adds a quad (clipped, tinted, faded); nothing when it is clipped away entirely.
    void Add(const UiQuad& quad);
    /// Adds the part of a quad that a hand sweeping round its centre covers: from the middle of
    /// one edge (0 bottom, 1 right, 2 top, 3 left), clockwise or not, over `amount` of a turn.
    /// Made of triangles, so the texture and the shape maths see exactly that part of the whole.
    void AddRadial(const UiQuad& quad, float amount, int origin, bool clockwise);
    /// The texture the textured quads sample (null: none, or plain colour).
    void SetTexture(const Texture* texture) { _texture = texture; }
    const Texture* GetTexture() const { return _texture; }
    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    std::size_t QuadCount() const { return _vertices.size() / 4; }
    /// Whether any quad samples the texture (shape quads do not).
    bool UsesTexture() const { return _usesTexture; }
    const Placement& GetPlacement() const { return _placement; }

  private:
    /// Colours for the quad after tint and fade; false when nothing would show.
    bool Colors(const UiQuad& q, Rgba& c, Rgba& c2);
    /// One corner at local point p of quad q.
    void Corner(const UiQuad& q, Vec2 p, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Rgba c, Rgba c2);
    /// A convex polygon of the quad, clipped, as a fan of triangles.
    void AddPolygon(const UiQuad& q, const Vec2* points, int count);

    std::vector<UiVertex> _vertices;
    const Texture* _texture = nullptr;
    bool _usesTexture = false;
    Placement _placement;
    Rect _localClip;
};

}  // namespace engine
