#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TypeRegistry;
class Font;

/// What a label does with a line longer than its rectangle.
enum class HorizontalWrap { Wrap, Overflow };
/// What a label does with lines below its rectangle.
enum class VerticalOverflow { Overflow, Truncate };

/// A label: text in a font, at a size in canvas units, aligned in its rectangle, wrapped at
/// spaces (or anywhere inside a word too long for a line). Rich-text tags colour, size and
/// embolden parts of it and insert named icons (see ParseRichText). An outline and a soft
/// shadow keep it readable over the 3D view. The text is laid out again only when something
/// the layout depends on changed; a new colour or alpha only recolours the glyphs.
class Text : public Graphic {
  public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// The face (null: the default font, resource "Fonts/Default").
    const std::shared_ptr<const Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<const Font> font);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a);
    /// Multiplies the distance between lines.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s);
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool on);
    HorizontalWrap GetHorizontalWrap() const { return _horizontalWrap; }
    void SetHorizontalWrap(HorizontalWrap w);
    VerticalOverflow GetVerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow v);
    /// Outline around the glyphs (canvas units; 0 draws none).
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float w);
    Rgba OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Rgba c);
    /// A copy of the text under it, moved by the offset and blurred by the softness; a clear
    /// colour draws none.
    Rgba ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Rgba c);
    Vec2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vec2 v);
    float ShadowSoftness() const { return _shadowSoftness; }
    void SetShadowSoftness(float s);

    /// The width of the longest line unwrapped, and the height of all lines wrapped at `width`.
    Vec2 PreferredSize(float width) const override;
    /// Lines of the last layout (wrapped at the rectangle's width).
    int LineCount() const;
    /// Times the text was laid out (a test and benchmark aid).
    std::uint64_t LayoutCount() const { return _layoutCount; }
    /// The characters and styles the markup gave.
    const RichText& Parsed() const;

    bool MeshOutdated() const override;

    static void RegisterType(TypeRegistry& registry);

  protected:
    void BuildMesh(UiMesh& mesh, const engine::Rect& rect) override;

  private:
    struct Placed {
        const Font* font;
        int glyph;
        float x, advance;
        float size;
        std::uint16_t style;
        bool fakeBold;
        std::uint32_t codepoint;
    };
    struct Line {
        std::size_t first = 0, count = 0;
        float width = 0, baseline = 0, offset = 0;
    };
    struct Layout {
        bool valid = false;
        std::uint64_t version = 0;
        float width = 0, height = 0;
        bool wrap = false;
        std::vector<Placed> glyphs;
        std::vector<Line> lines;
        float totalHeight = 0;
        float maxWidth = 0;
    };
    const Font* ActiveFont() const;
    void Changed();
    const Layout& LayoutFor(Layout& slot, float width, float height, bool wrap) const;
    void Lay(Layout& out, float width, float height, bool wrap) const;

    std::string _text;
    std::shared_ptr<const Font> _font;
    float _fontSize = 48.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    float _lineSpacing = 1.0f;
    bool _richText = true;
    HorizontalWrap _horizontalWrap = HorizontalWrap::Wrap;
    VerticalOverflow _verticalOverflow = VerticalOverflow::Overflow;
    float _outlineWidth = 0.0f;
    Rgba _outlineColor = Rgba::Black();
    Rgba _shadowColor = Rgba::Clear();
    Vec2 _shadowOffset{3.0f, -4.0f};
    float _shadowSoftness = 2.0f;

    mutable std::shared_ptr<const Font> _defaultFont;
    mutable bool _defaultLooked = false;
    mutable bool _warned = false;
    std::uint64_t _version = 1;
    mutable std::uint64_t _parsedVersion = 0;
    mutable RichText _parsed;
    mutable Layout _drawLayout;
    mutable Layout _measureLayout;
    mutable Layout _freeLayout;
    mutable std::uint64_t _layoutCount = 0;
    std::uint64_t _atlasGeneration = 0;
};

}  // namespace engine
