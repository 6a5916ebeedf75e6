#pragma once

#include <cstdint>

namespace engine {

/// How the UI shader colours a quad.
enum class UiShade : std::uint8_t {
    /// Colour times the texture (sprites, raw images).
    Textured = 0,
    /// A rounded rectangle worked out per pixel: corner radius, border, soft edge. Uses no
    /// texture, so it joins any run of quads.
    Shape = 1,
    /// A glyph: the texture's alpha holds a signed distance to the outline (0.5 on the edge).
    Glyph = 2,
};

/// One corner of a UI quad, as the canvas hands it to the renderer. Four in a row make a quad
/// (lower left, upper left, upper right, lower right; a triangle repeats its last corner);
/// quads draw in order.
struct UiVertex {
    float x, y, z;                // canvas space
    float u, v;                   // texture coordinates
    float lx, ly;                 // position in the shape's own frame, relative to its centre
    float hw, hh;                 // half width and height of the shape
    std::uint8_t r, g, b, a;      // fill colour
    std::uint8_t r2, g2, b2, a2;  // border colour (shapes) or outline colour (glyphs)
    float p0;                     // shapes: corner radius; glyphs: extra weight (bold)
    float p1;                     // shapes: border width; glyphs: outline width (distance units)
    float p2;                     // softness: extra width of the edge fall-off (soft shadows)
    std::uint8_t shade;           // UiShade
    std::uint8_t pad[3];
};
static_assert(sizeof(UiVertex) == 60, "the vertex layout in UiRenderer expects 60 bytes");

}  // namespace engine
