/*
 * Lays out a label's text and turns it into glyph quads. Setters that affect glyph positions raise
 * a version number; the parsed markup and the cached layouts each remember the version they were
 * made from and are redone when it differs. Measuring and drawing share the same layout routine
 * but keep separate caches. Building the mesh takes the layout for the rectangle, makes sure its
 * glyphs are in the UI atlas, and adds one pass of quads for the shadow and one for the text.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/AtlasTexture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// How much heavier <b> draws when the font has no bold face, in distance-field units.
constexpr float FAKE_BOLD = 0.06f;
// The widest outline the distance field holds (its edge is at 0.5).
constexpr float MAX_OUTLINE = 0.42f;

// These are the places where a line may wrap, and what is trimmed from its end. A no-break space
// (U+00A0) is not among them, so it holds its neighbours together.
bool IsSpace(std::uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}
}  // namespace

Text::Text() = default;
Text::~Text() = default;

// For changes that can move glyphs or alter the parsed text. Outline and shadow setters call only
// SetVerticesDirty, which keeps the layouts.
void Text::Changed() {
    ++_version;
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

void Text::SetFont(std::shared_ptr<const Font> font) {
    if (font == _font) return;
    _font = std::move(font);
    Changed();
}

void Text::SetFontSize(float size) {
    // Clamped before the comparison, so setting -5 on a size of 0 counts as no change.
    size = std::max(size, 0.0f);
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == _alignment) return;
    _alignment = a;
    Changed();
}

void Text::SetLineSpacing(float s) {
    if (s == _lineSpacing) return;
    _lineSpacing = s;
    Changed();
}

void Text::SetRichTextEnabled(bool on) {
    if (on == _richText) return;
    _richText = on;
    Changed();
}

void Text::SetHorizontalWrap(HorizontalWrap w) {
    if (w == _horizontalWrap) return;
    _horizontalWrap = w;
    Changed();
}

void Text::SetVerticalOverflow(VerticalOverflow v) {
    if (v == _verticalOverflow) return;
    _verticalOverflow = v;
    Changed();
}

void Text::SetOutlineWidth(float w) {
    w = std::max(w, 0.0f);
    if (w == _outlineWidth) return;
    _outlineWidth = w;
    SetVerticesDirty();
}

void Text::SetOutlineColor(Rgba c) {
    if (c == _outlineColor) return;
    _outlineColor = c;
    SetVerticesDirty();
}

void Text::SetShadowColor(Rgba c) {
    if (c == _shadowColor) return;
    _shadowColor = c;
    SetVerticesDirty();
}

void Text::SetShadowOffset(Vec2 v) {
    if (v == _shadowOffset) return;
    _shadowOffset = v;
    SetVerticesDirty();
}

void Text::SetShadowSoftness(float s) {
    s = std::max(s, 0.0f);
    if (s == _shadowSoftness) return;
    _shadowSoftness = s;
    SetVerticesDirty();
}

// The default font is looked up once, and only when an engine exists; a call before that returns
// null without using up the attempt.
const Font* Text::ActiveFont() const {
    if (_font) return _font.get();
    if (!_defaultLooked && Engine::HasCurrent()) {
        _defaultLooked = true;
        _defaultFont = Font::Default();
    }
    return _defaultFont.get();
}

// Icon names are resolved through the font here, which is why a new font must raise the version
// too. The first call parses because _version starts at 1 and _parsedVersion at 0.
const RichText& Text::Parsed() const {
    if (_parsedVersion != _version) {
        const Font* font = ActiveFont();
        ParseRichText(
            _text, _richText, [font](std::string_view name) { return font ? font->IconCode(name) : 0u; },
            _parsed);
        _parsedVersion = _version;
    }
    return _parsed;
}

// Works in two passes: the first places glyphs along x and splits them into lines, the second
// stacks the lines downwards. The top of the text is y = 0, so baselines below it are negative.
// Lines refer to glyphs by index range, so the glyph order must not change afterwards.
void Text::Lay(Layout& out, float width, float height, bool wrap) const {
    ++_layoutCount;
    out.glyphs.clear();
    out.lines.clear();
    out.totalHeight = 0;
    out.maxWidth = 0;
    const Font* font = ActiveFont();
    if (!font || !font->IsLoaded()) {
        if (!_warned && !_text.empty()) {
            _warned = true;
            Log::Error("ui: the text on '" + Name() +
                       "' has no usable font (resource Fonts/Default or _font)");
        }
        return;
    }
    const RichText& rich = Parsed();

    // Lines first, with pen positions from each line's start.
    std::vector<Placed>& g = out.glyphs;
    // lineStart is the first glyph of the open line and breakAt the index just after its last
    // space. When they are equal the line has no place to wrap.
    std::size_t lineStart = 0, breakAt = 0;
    float x = 0;
    int prevGlyph = 0;
    const Font* prevFont = nullptr;
    // Closes the open line at glyph index `end` and resets the pen and the kerning pair. A range
    // with no glyphs is still a line: "a\n\nb" gives three.
    auto endLine = [&](std::size_t end) {
        Line line;
        line.first = lineStart;
        line.count = end - lineStart;
        // Trailing spaces do not count towards the width (alignment looks at the ink).
        std::size_t last = end;
        while (last > lineStart && IsSpace(g[last - 1].codepoint))
            --last;
        line.width = last > lineStart ? g[last - 1].x + g[last - 1].advance : 0.0f;
        out.lines.push_back(line);
        lineStart = end;
        breakAt = end;
        x = 0;
        prevFont = nullptr;
    };
    for (const RichChar& c : rich.chars) {
        if (c.codepoint == '\n') {
            endLine(g.size());
            continue;
        }
        if (c.codepoint == '\r') continue;
        const RichStyle& style = rich.styles[c.style];
        const float size = style.size > 0 ? style.size : _fontSize;
        const Font* face =
            style.bold && font->BoldFace() && font->BoldFace()->IsLoaded() ? font->BoldFace().get() : font;
        // Tries the chosen face, then the regular one, then the replacement character U+FFFD, then
        // '?'. A character that finds none of them takes no space at all.
        Font::Lookup lk = face->Find(c.codepoint);
        if (!lk.font && face != font) lk = font->Find(c.codepoint);
        if (!lk.font) lk = font->Find(0xFFFD);
        if (!lk.font) lk = font->Find('?');
        if (!lk.font) continue;
        // Kerning applies only between two glyphs of the same font, since glyph indices from
        // different fonts are unrelated.
        float kern = (prevFont == lk.font) ? lk.font->Kerning(prevGlyph, lk.glyph) * size : 0.0f;
        float advance = lk.font->Advance(lk.glyph) * size;
        const bool space = IsSpace(c.codepoint);
        // A space never starts a new line; it may hang past the edge. The first glyph of a line is
        // accepted whatever its width, so a very narrow rectangle still makes progress. The small
        // slack keeps rounding from wrapping text that fits exactly.
        if (wrap && !space && x + kern + advance > width + 1e-3f && g.size() > lineStart) {
            if (breakAt > lineStart && breakAt < g.size() + 1) {
                // Move the word begun after the last space down to a new line.
                std::size_t wordStart = breakAt;
                // With advances of 10 and width 45, "ab cd" reaches 'd' at x = 40, which would end
                // at 50. The word so far is 'c' at 30; it moves to x = 0 on the new line, 'd'
                // follows at 10, and the first line's width is 20 without its space.
                std::vector<Placed> word(g.begin() + static_cast<std::ptrdiff_t>(wordStart), g.end());
                g.resize(wordStart);
                endLine(wordStart);
                float shift = word.empty() ? 0.0f : word.front().x;
                for (Placed& p : word) {
                    p.x -= shift;
                    g.push_back(p);
                }
                x = word.empty() ? 0.0f : word.back().x + word.back().advance;
                if (!word.empty()) {
                    prevFont = word.back().font;
                    prevGlyph = word.back().glyph;
                }
                // The pair before this glyph may have changed: if no word was moved, endLine has
                // cleared prevFont and the kerning is 0.
                kern = (prevFont == lk.font) ? lk.font->Kerning(prevGlyph, lk.glyph) * size : 0.0f;
            }
            if (x + kern + advance > width + 1e-3f && g.size() > lineStart) {
                // A word wider than the line: break inside it.
                endLine(g.size());
                kern = 0;
            }
        }
        const bool fakeBold = style.bold && face == font;
        g.push_back({lk.font, lk.glyph, x + kern, advance, size, c.style, fakeBold, c.codepoint});
        x += kern + advance;
        if (space) breakAt = g.size();
        prevFont = lk.font;
        prevGlyph = lk.glyph;
    }
    // Runs even when nothing is open, so an empty text still has one line and a height.
    endLine(g.size());

    // Then the vertical metrics: each line is as tall as its largest text.
    float y = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        Line& line = out.lines[i];
        float maxSize = 0;
        for (std::size_t k = line.first; k < line.first + line.count; ++k)
            maxSize = std::max(maxSize, g[k].size);
        // A line without glyphs takes the label's own size, so blank lines keep their height.
        if (maxSize <= 0) maxSize = _fontSize;
        const float ascent = font->Ascent(maxSize), descent = font->Descent(maxSize),
                    gap = font->LineGap(maxSize);
        // With ascent 40, descent -10, gap 5 and spacing 1, the first line ends at -50, the second
        // starts at -55 and ends at -105, giving a total height of 105. The gap after the last
        // line is not counted.
        const float bottom = y - (ascent - descent);
        // The first line is kept even if it is too tall. Lines dropped here add nothing to the
        // total height or the widest width.
        if (_verticalOverflow == VerticalOverflow::Truncate && kept > 0 && bottom < -height - 1e-3f) break;
        line.baseline = y - ascent;
        out.totalHeight = -bottom;
        out.maxWidth = std::max(out.maxWidth, line.width);
        y -= (ascent - descent + gap) * _lineSpacing;
        ++kept;
    }
    // Glyphs of dropped lines stay in the vector, so drawing has to go through the lines and not
    // over all glyphs.
    out.lines.resize(kept);
    const float hf = HorizontalFraction(_alignment);
    for (Line& line : out.lines)
        line.offset = (width - line.width) * hf;
}

// Height is compared only when truncating, because otherwise it has no effect on the result; a
// label that just grows taller keeps its layout.
const Text::Layout& Text::LayoutFor(Layout& slot, float width, float height, bool wrap) const {
    const bool heightMatters = _verticalOverflow == VerticalOverflow::Truncate;
    if (!slot.valid || slot.version != _version || slot.width != width || slot.wrap != wrap ||
        (heightMatters && slot.height != height)) {
        Lay(slot, width, height, wrap);
        slot.valid = true;
        slot.version = _version;
        slot.width = width;
        slot.height = height;
        slot.wrap = wrap;
    }
    return slot;
}

Vec2 Text::PreferredSize(float width) const {
    const bool wrap = _horizontalWrap == HorizontalWrap::Wrap;
    // Width 0 is harmless here, as without wrapping it only affects the line offsets. The huge
    // height keeps truncation from hiding lines while measuring.
    const Layout& free = LayoutFor(_freeLayout, 0.0f, 1e9f, false);
    const Layout& wrapped = wrap ? LayoutFor(_measureLayout, width, 1e9f, true) : free;
    return {free.maxWidth, wrapped.totalHeight};
}

// Reads the drawing layout, so it is 0 before the first mesh is built and leaves out truncated
// lines.
int Text::LineCount() const {
    return static_cast<int>(_drawLayout.lines.size());
}

// Quads hold atlas coordinates, which go stale when the atlas generation moves on from the one
// BuildMesh stored.
bool Text::MeshOutdated() const {
    if (!Engine::HasCurrent()) return false;
    UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    return ui && ui->Atlas().Generation() != _atlasGeneration;
}

void Text::BuildMesh(UiMesh& mesh, const engine::Rect& rect) {
    const Layout& layout =
        LayoutFor(_drawLayout, rect.width, rect.height, _horizontalWrap == HorizontalWrap::Wrap);
    if (layout.glyphs.empty()) return;
    GlyphAtlas& atlas = Engine::Current().GetSystem<UiSystem>().Atlas();
    mesh.SetTexture(&atlas.Texture());
    // Layout and markup come from the same version, so the style index in each placed glyph is
    // valid in this list.
    const RichText& rich = Parsed();
    const Rgba base = Color();
    // For a rectangle from 0 to 100 and text 60 high, the top is at 100 for upper, 80 for middle
    // and 60 for lower alignment.
    const float top =
        rect.YMax() - (rect.height - layout.totalHeight) * (1.0f - VerticalFraction(_alignment));

    // Rasterise first: a full atlas grows, which moves every coordinate taken before.
    for (const Line& line : layout.lines)
        for (std::size_t k = line.first; k < line.first + line.count; ++k)
            layout.glyphs[k].font->Rasterised(layout.glyphs[k].glyph, atlas);
    _atlasGeneration = atlas.Generation();

    // Glyph quads carry the whole distance-field margin only where an outline, a soft shadow or
    // the edge's smoothing can reach into it; the rest is cut off, saving pixels to shade.
    const float pixelsPerUnit = std::max(mesh.GetPlacement().pixelsPerUnit, 1e-3f);
    // Converts canvas units to atlas pixels by dividing by s. With s = 0.5, pixelsPerUnit = 2,
    // outline 1 and softness 2 it gives 1.5 + 1 + 2 = 4.5, or 8.5 for the shadow, capped at the
    // padding that exists.
    auto margin = [&](float s, bool shadow) {
        float texels =
            1.5f / (pixelsPerUnit * s) + 1.0f + _outlineWidth / s + (shadow ? _shadowSoftness / s : 0.0f);
        return std::min(static_cast<float>(GlyphAtlas::GLYPH_PADDING), texels);
    };
    auto emit = [&](bool shadow) {
        for (const Line& line : layout.lines)
            for (std::size_t k = line.first; k < line.first + line.count; ++k) {
                const Placed& p = layout.glyphs[k];
                const GlyphAtlas::Glyph& gl = p.font->Rasterised(p.glyph, atlas);
                if (gl.region.width <= 0) continue;
                const float s = p.size / static_cast<float>(GlyphAtlas::GLYPH_PIXELS);
                const float gx = rect.x + line.offset + p.x;
                const float gy = top + line.baseline;
                // The same trim is taken off the quad and its atlas coordinates, so the glyph
                // keeps its scale: 60 pixels trimmed by 3 at s = 0.5 become 54 pixels over 27
                // units.
                const float trim = static_cast<float>(GlyphAtlas::GLYPH_PADDING) - margin(s, shadow);
                const float rw = static_cast<float>(gl.region.width),
                            rh = static_cast<float>(gl.region.height);
                UiQuad q;
                q.min = {gx + (gl.left + trim) * s, gy + (gl.top - rh + trim) * s};
                q.max = {gx + (gl.left + rw - trim) * s, gy + (gl.top - trim) * s};
                q.uvMin =
                    atlas.Uv(static_cast<float>(gl.region.x) + trim, static_cast<float>(gl.region.y) + trim);
                q.uvMax = atlas.Uv(static_cast<float>(gl.region.x) + rw - trim,
                                   static_cast<float>(gl.region.y) + rh - trim);
                q.shade = UiShade::Glyph;
                q.p0 = p.fakeBold ? FAKE_BOLD : 0.0f;
                // The extra weight uses up part of the range, so a fake-bold glyph has at most
                // 0.42 - 0.06 = 0.36 left for its outline.
                q.p1 = _outlineWidth > 0
                           ? std::min(_outlineWidth / s * GlyphAtlas::DISTANCE_PER_PIXEL, MAX_OUTLINE - q.p0)
                           : 0.0f;
                const RichStyle& st = rich.styles[p.style];
                if (shadow) {
                    q.min += _shadowOffset;
                    q.max += _shadowOffset;
                    q.color = _shadowColor.WithAlpha(_shadowColor.a * base.a);
                    // Outline and fill share one colour in the shadow, and tagged colours are
                    // ignored there.
                    q.color2 = q.color;
                    q.p2 = _shadowSoftness / s * GlyphAtlas::DISTANCE_PER_PIXEL;
                } else {
                    // A tagged colour replaces the label's colour but still fades with it.
                    q.color = st.hasColor ? st.color.WithAlpha(st.color.a * base.a) : base;
                    q.color2 = _outlineColor.WithAlpha(_outlineColor.a * base.a);
                }
                mesh.Add(q);
            }
    };
    // The whole shadow pass goes first, so that no glyph's shadow covers the neighbour before it.
    if (_shadowColor.a > 0.0f) emit(true);
    emit(false);
}

void Text::RegisterType(TypeRegistry& r) {
    r.AddEnum<HorizontalWrap>("HorizontalWrap",
                              {{"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}});
    r.AddEnum<VerticalOverflow>("VerticalOverflow", {{"Overflow", VerticalOverflow::Overflow},
                                                     {"Truncate", VerticalOverflow::Truncate}});
    auto b = r.AddComponent<Text>("Text").Requires<RectTransform>();
    AddGraphicFields(b);
    // Fields go through the setters, so loaded values get the same clamping and invalidation as
    // values set in code.
    b.Field("_text", &Text::GetText, &Text::SetText)
        .Field("_font", &Text::GetFont, &Text::SetFont)
        .Field("_fontSize", &Text::FontSize, &Text::SetFontSize)
        .Field("_alignment", &Text::Alignment, &Text::SetAlignment)
        .Field("_lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Field("_richText", &Text::RichTextEnabled, &Text::SetRichTextEnabled)
        .Field("_horizontalWrap", &Text::GetHorizontalWrap, &Text::SetHorizontalWrap)
        .Field("_verticalOverflow", &Text::GetVerticalOverflow, &Text::SetVerticalOverflow)
        .Field("_outlineWidth", &Text::OutlineWidth, &Text::SetOutlineWidth)
        .Field("_outlineColor", &Text::OutlineColor, &Text::SetOutlineColor)
        .Field("_shadowColor", &Text::ShadowColor, &Text::SetShadowColor)
        .Field("_shadowOffset", &Text::ShadowOffset, &Text::SetShadowOffset)
        .Field("_shadowSoftness", &Text::ShadowSoftness, &Text::SetShadowSoftness);
}
CATCHBACK_REGISTER_TYPE(Text);

}  // namespace engine
