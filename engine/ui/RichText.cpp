/*
 * Parses label markup into styled characters in three passes: cut the text into runs and candidate
 * tags, pair opening tags with closing ones, then emit characters while a stack tracks the current
 * style. Pairing has to finish before anything is emitted, because an opening tag counts as markup
 * only once its closing tag is known. A tag left unpaired is emitted from its source range as
 * ordinary text. Each character refers to its style by index into a list without duplicates, whose
 * entry 0 is the default style.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <string>

#include "engine/runtime/NumberText.h"

namespace engine {

namespace {

struct NamedColor {
    const char* name;
    Rgba color;
};

// The colour names texts use, with the values other engines' rich text gives them.
constexpr NamedColor NAMED[] = {
    {"red", {1, 0, 0}},
    {"yellow", {1, 1, 0}},
    {"green", {0, 0.5f, 0}},
    {"lime", {0, 1, 0}},
    {"blue", {0, 0, 1}},
    {"navy", {0, 0, 0.5f}},
    {"cyan", {0, 1, 1}},
    {"aqua", {0, 1, 1}},
    {"teal", {0, 0.5f, 0.5f}},
    {"magenta", {1, 0, 1}},
    {"fuchsia", {1, 0, 1}},
    {"purple", {0.5f, 0, 0.5f}},
    {"orange", {1, 0.647f, 0}},
    {"brown", {0.647f, 0.165f, 0.165f}},
    {"maroon", {0.5f, 0, 0}},
    {"olive", {0.5f, 0.5f, 0}},
    {"white", {1, 1, 1}},
    {"black", {0, 0, 0}},
    {"grey", {0.5f, 0.5f, 0.5f}},
    {"gray", {0.5f, 0.5f, 0.5f}},
    {"silver", {0.75f, 0.75f, 0.75f}},
    {"darkblue", {0, 0, 0.627f}},
    {"lightblue", {0.678f, 0.847f, 0.902f}},
};

// Folds case byte by byte. The casts matter because std::tolower is undefined for negative char
// values, which UTF-8 bytes can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips one pair of quotes, and only when both ends use the same one: "red" in double quotes
// gives red, while mixed quotes stay part of the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class Kind { Text, Open, Close, Icon };
enum class Tag { Bold, Color, Size };

struct Token {
    Kind kind;
    Tag tag = Tag::Bold;
    std::size_t begin = 0, end = 0;  // source range (the tag itself for tags)
    Rgba color;
    float size = 0;
    std::uint32_t icon = 0;
    // Set by the pairing pass, and for icons at once. A tag without it is shown as its source
    // text, begin to end.
    bool matched = false;
};

Token TextRun(std::size_t begin, std::size_t end) {
    Token t{};
    t.kind = Kind::Text;
    t.begin = begin;
    t.end = end;
    return t;
}

/// Reads `<...>` at `text[at]` as a tag; false when it is not a well-formed one.
bool ReadTag(std::string_view text, std::size_t at,
             const std::function<std::uint32_t(std::string_view)>& icon, Token& out) {
    std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(at + 1, close - at - 1);
    // A second '<' inside means this one opens no tag. In "a <b <b>x</b>" the first '<' fails here
    // and stays text, and the scan goes on to find the real tag.
    if (body.empty() || body.find('<') != std::string_view::npos) return false;
    out.begin = at;
    out.end = close + 1;
    if (body.front() == '/') {
        std::string_view name = body.substr(1);
        out.kind = Kind::Close;
        if (EqualsNoCase(name, "b"))
            out.tag = Tag::Bold;
        else if (EqualsNoCase(name, "color"))
            out.tag = Tag::Color;
        else if (EqualsNoCase(name, "size"))
            out.tag = Tag::Size;
        else
            return false;
        return true;
    }
    if (EqualsNoCase(body, "b")) {
        out.kind = Kind::Open;
        out.tag = Tag::Bold;
        return true;
    }
    std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = body.substr(0, eq);
    std::string_view value = Unquote(body.substr(eq + 1));
    if (value.empty()) return false;
    if (EqualsNoCase(name, "color")) {
        out.kind = Kind::Open;
        out.tag = Tag::Color;
        if (value.front() == '#') {
            // The '#' plus six digits, or eight with alpha.
            if (value.size() != 7 && value.size() != 9) return false;
            return Rgba::FromHex(std::string(value).c_str(), out.color);
        }
        return ColorFromName(value, out.color);
    }
    if (EqualsNoCase(name, "size")) {
        out.kind = Kind::Open;
        out.tag = Tag::Size;
        double v = 0;
        // Written as a negated range so that NaN, which fails both comparisons, is turned down
        // too.
        if (!NumberText::ReadDouble(value, v) || !(v >= 1.0 && v <= 1000.0)) return false;
        out.size = static_cast<float>(v);
        return true;
    }
    if (EqualsNoCase(name, "icon")) {
        if (!icon) return false;
        std::uint32_t cp = icon(value);
        // Zero from the lookup means the name is unknown, so the tag stays visible as text.
        if (cp == 0) return false;
        out.kind = Kind::Icon;
        out.icon = cp;
        return true;
    }
    return false;
}

/// Decodes one UTF-8 character at text[i], advancing i; U+FFFD for a broken sequence.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    // Steps past the lead byte before any check, so each call advances i and the loop in EmitText
    // ends even on broken input.
    auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    int extra = 0;
    std::uint32_t cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed and is decoded afresh by the next call: C3 41 gives
        // U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and surrogates. C0 80, for example,
    // decodes to 0, below the 0x80 minimum for two bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// Finds an equal style or appends it, by a linear search that suits the few styles of a label.
// When the index range is used up it falls back to the default style at 0.
std::uint16_t StyleIndex(RichText& out, const RichStyle& s) {
    for (std::size_t i = 0; i < out.styles.size(); ++i)
        if (out.styles[i] == s) return static_cast<std::uint16_t>(i);
    if (out.styles.size() >= 0xFFFF) return 0;
    out.styles.push_back(s);
    return static_cast<std::uint16_t>(out.styles.size() - 1);
}

// Decodes the source range into characters of one style. The view is cut at the end of the range
// but not at its start, so i stays an offset into the whole text and a truncated character cannot
// read into the tag that follows.
void EmitText(std::string_view text, std::size_t begin, std::size_t end, std::uint16_t style, RichText& out) {
    std::size_t i = begin;
    while (i < end)
        out.chars.push_back({NextCodepoint(text.substr(0, end), i), style});
}

}  // namespace

bool ColorFromName(std::string_view name, Rgba& out) {
    for (const NamedColor& n : NAMED)
        if (EqualsNoCase(name, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

void ParseRichText(std::string_view text, bool markup,
                   const std::function<std::uint32_t(std::string_view)>& icon, RichText& out) {
    out.chars.clear();
    out.styles.clear();
    // Entry 0 must exist before anything is emitted: plain text uses it directly and StyleIndex
    // falls back to it.
    out.styles.push_back({});
    if (!markup) {
        EmitText(text, 0, text.size(), 0, out);
        return;
    }

    // Scratch kept between calls, so that a label whose number counts up every frame does not
    // allocate for its markup.
    thread_local std::vector<Token> tokens;
    // Indices into tokens of the opening tags still waiting for their closing one, innermost last.
    thread_local std::vector<std::size_t> open;
    thread_local std::vector<RichStyle> stack;
    tokens.clear();
    open.clear();
    stack.clear();

    // First the tokens: runs of text and candidate tags.
    std::size_t textStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Token t{};
        if (!ReadTag(text, i, icon, t)) continue;
        if (i > textStart) tokens.push_back(TextRun(textStart, i));
        tokens.push_back(t);
        textStart = t.end;
        // One short of the tag's end, since the loop's own increment moves on to the first
        // character after it.
        i = t.end - 1;
    }
    if (textStart < text.size()) tokens.push_back(TextRun(textStart, text.size()));

    // Then the pairs: a closing tag matches the innermost open tag if that is of its kind.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == Kind::Open) {
            open.push_back(i);
        } else if (t.kind == Kind::Close) {
            // A mismatch leaves the open tag waiting. In "<b><size=20>x</b></size>" the </b> meets
            // size on top and stays unmatched, then </size> pairs up; the result is a literal <b>,
            // then "x</b>" at size 20.
            if (!open.empty() && tokens[open.back()].tag == t.tag) {
                tokens[open.back()].matched = true;
                t.matched = true;
                open.pop_back();
            }
        } else if (t.kind == Kind::Icon) {
            t.matched = true;
        }
    }

    // Finally the characters, with a style per open pair.
    stack.push_back(RichStyle{});
    for (const Token& t : tokens) {
        const bool plain = t.kind == Kind::Text || !t.matched;
        if (plain) {
            EmitText(text, t.begin, t.end, StyleIndex(out, stack.back()), out);
            continue;
        }
        if (t.kind == Kind::Icon) {
            out.chars.push_back({t.icon, StyleIndex(out, stack.back())});
        } else if (t.kind == Kind::Open) {
            // Starts from the enclosing style, so nested tags add up: bold inside a colour keeps
            // the colour.
            RichStyle s = stack.back();
            if (t.tag == Tag::Bold) s.bold = true;
            if (t.tag == Tag::Color) {
                s.color = t.color;
                s.hasColor = true;
            }
            if (t.tag == Tag::Size) s.size = t.size;
            stack.push_back(s);
        } else if (stack.size() > 1) {
            // Matched tags are properly nested, so the top is the style its partner pushed. The
            // base style at the bottom is never removed.
            stack.pop_back();
        }
    }
}

}  // namespace engine
