// Rich-text markup: the tags the game's texts use, and malformed markup shown as plain text.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// Re-encodes the parsed code points as UTF-8 so that a result can be compared with a plain byte
// literal. Styles play no part here; the tests look those up separately. The widest branch writes
// three bytes, which covers code points up to 0xFFFF.
std::string Visible(const RichText& t) {
    std::string s;
    for (const RichChar& c : t.chars) {
        std::uint32_t cp = c.codepoint;
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // The icon code point 0xE8B8 takes this branch: its top four bits give 0xEE, the
            // middle six 0xA2 and the low six 0xB8, the bytes the icon case expects.
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return s;
}

// The icon lookup handed to the parser. Zero stands for an unknown name, and the parser is then
// expected to leave the tag as text, as with "<icon=nope>".
std::uint32_t Icons(std::string_view name) {
    return name == "settings" ? 0xE8B8u : 0u;
}

// Which style one character ends up with.
struct StyleAt {
    // Counts parsed characters, not bytes of markup: in the level button's label, 6 is the "3" and
    // 8 the opening bracket after the newline.
    std::size_t index;
    bool bold;
    bool hasColor;
    // Compared only when hasColor is set, so cases without a colour leave it empty.
    Rgba color;
    // 0 means that no size tag applies to the character.
    float size;
};

TEST(RichTextTest, TagsStyleTheirTextAndVanish) {
    struct Case {
        const char* text;
        const char* visible;
        std::vector<StyleAt> styles;
    } cases[] = {
        {"plain", "plain", {{0, false, false, {}, 0}}},
        {"<b>bold</b> x", "bold x", {{0, true, false, {}, 0}, {4, false, false, {}, 0}}},
        {"<color=red>r</color>g", "rg", {{0, false, true, {1, 0, 0, 1}, 0}, {1, false, false, {}, 0}}},
        {"<color=yellow>y</color>", "y", {{0, false, true, {1, 1, 0, 1}, 0}}},
        {"<COLOR=Red>r</Color>", "r", {{0, false, true, {1, 0, 0, 1}, 0}}},
        {"<color=#00ff0080>g</color>", "g", {{0, false, true, {0, 1, 0, 128 / 255.0f}, 0}}},
        {"<color=\"#0000ff\">b</color>", "b", {{0, false, true, {0, 0, 1, 1}, 0}}},
        {"<size=50>big</size>", "big", {{0, false, false, {}, 50}}},
        {"<b><color=red>x</color>y</b>", "xy", {{0, true, true, {1, 0, 0, 1}, 0}, {1, true, false, {}, 0}}},
        // The level button's label.
        {"Level <size=50><b>3</b></size>\n<size=35>(Stage-3)</size>",
         "Level 3\n(Stage-3)",
         {{0, false, false, {}, 0}, {6, true, false, {}, 50}, {8, false, false, {}, 35}}},
        {"<icon=settings> Settings", "\xee\xa2\xb8 Settings", {{0, false, false, {}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichText t;
        ParseRichText(c.text, true, Icons, t);
        EXPECT_EQ(Visible(t), c.visible);
        for (const StyleAt& s : c.styles) {
            // Guards the indexing below; a failure here ends the whole test, so later cases do not
            // run.
            ASSERT_LT(s.index, t.chars.size());
            // A character holds an index into the styles list, not a style of its own.
            const RichStyle& got = t.styles[t.chars[s.index].style];
            EXPECT_EQ(got.bold, s.bold) << "at " << s.index;
            EXPECT_EQ(got.hasColor, s.hasColor) << "at " << s.index;
            if (s.hasColor) {
                EXPECT_NEAR(got.color.r, s.color.r, 1e-3f);
                EXPECT_NEAR(got.color.g, s.color.g, 1e-3f);
                EXPECT_NEAR(got.color.b, s.color.b, 1e-3f);
                EXPECT_NEAR(got.color.a, s.color.a, 1e-3f);
            }
            EXPECT_FLOAT_EQ(got.size, s.size) << "at " << s.index;
        }
    }
}

TEST(RichTextTest, MalformedMarkupShowsAsPlainText) {
    struct Case {
        const char* text;
        const char* visible;
    } cases[] = {
        {"<color=notacolor>x</color>", "<color=notacolor>x</color>"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>"},
        {"<color=>x</color>", "<color=>x</color>"},
        {"<b>never closed", "<b>never closed"},
        {"</b>stray close", "</b>stray close"},
        {"a < b and c > d", "a < b and c > d"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<size=5000>x</size>", "<size=5000>x</size>"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<icon=nope>", "<icon=nope>"},
        {"<b", "<b"},
        {"<<b>x</b>", "<x"},
        // Crossed tags: the inner close does not match, so the outer pair stays plain.
        {"<b><color=red>x</b></color>", "<b>x</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichText t;
        ParseRichText(c.text, true, Icons, t);
        EXPECT_EQ(Visible(t), c.visible);
    }

    // The plain parts of crossed tags keep the style of what does match around them.
    RichText crossed;
    // The unmatched "<b>" takes up characters 0 to 2, which puts "x" at 3. The colour pair does
    // match, so it starts only after that literal.
    ParseRichText("<b><color=red>x</b></color>", true, Icons, crossed);
    EXPECT_FALSE(crossed.styles[crossed.chars[0].style].hasColor);  // the literal "<b>"
    EXPECT_TRUE(crossed.styles[crossed.chars[3].style].hasColor);   // "x"
    EXPECT_FALSE(crossed.styles[crossed.chars[3].style].bold);
}

TEST(RichTextTest, WithoutMarkupAndWithBrokenUtf8EverythingIsText) {
    RichText t;
    ParseRichText("<b>x</b>", false, Icons, t);
    EXPECT_EQ(Visible(t), "<b>x</b>");
    EXPECT_FALSE(t.styles[t.chars[3].style].bold);

    // Five bytes with an explicit length. The literal is split because "b" is a hex digit and
    // would otherwise be read as part of the \xff escape. Reusing t also shows that parsing
    // replaces the eight characters of the previous result.
    ParseRichText(std::string("a\xff"
                              "b\xe2\x82",
                              5),
                  true, Icons, t);
    // The lone 0xFF becomes one replacement character, and the cut-off sequence 0xE2 0x82 at the
    // end becomes one for both bytes, hence four characters from five bytes.
    ASSERT_EQ(t.chars.size(), 4u);
    EXPECT_EQ(t.chars[0].codepoint, 'a');
    EXPECT_EQ(t.chars[1].codepoint, 0xFFFDu);
    EXPECT_EQ(t.chars[2].codepoint, 'b');
    EXPECT_EQ(t.chars[3].codepoint, 0xFFFDu);
}

}  // namespace
