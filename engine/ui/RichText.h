#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Rgba.h"

namespace engine {

/// How a stretch of text looks.
struct RichStyle {
    Rgba color = Rgba::White();
    bool hasColor = false;  // a <color> tag set it (else the label's colour applies)
    float size = 0.0f;      // 0: the label's size
    bool bold = false;
    bool operator==(const RichStyle&) const = default;
};

/// One character of parsed text and the style it has.
struct RichChar {
    std::uint32_t codepoint = 0;
    std::uint16_t style = 0;  // index into RichText::styles
};

/// Text with its markup taken out: characters and their styles.
struct RichText {
    std::vector<RichChar> chars;
    std::vector<RichStyle> styles;
};

/// Turns a label's text into styled characters. Tags: `<b>...</b>`, `<color=red>...</color>`
/// (a colour name or #rrggbb / #rrggbbaa, quotes allowed), `<size=50>...</size>` (canvas
/// units, 1 to 1000) and `<icon=name>` (a named glyph, looked up by `icon`; no closing tag).
/// Tags close in the reverse order they opened. Anything that is not a well-formed tag, a tag
/// that is never closed and a closing tag without its opening one are shown as the plain text
/// they are. Invalid UTF-8 shows as U+FFFD. With `markup` false everything is plain text.
void ParseRichText(std::string_view text, bool markup,
                   const std::function<std::uint32_t(std::string_view)>& icon, RichText& out);

/// A colour by name as tags write it (red, yellow, green, blue, white, black, orange, ...),
/// case-insensitive; false when unknown.
bool ColorFromName(std::string_view name, Rgba& out);

}  // namespace engine
