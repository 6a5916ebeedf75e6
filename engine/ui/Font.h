#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resource.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

class TypeRegistry;
class AssetDatabase;

/// A named glyph of an icon font ("settings" -> e8b8), so that texts can say
/// `<icon=settings>`.
struct IconName {
    std::string Name;
    std::string Code;  // hexadecimal code point
};

/// A TrueType or OpenType face (resource type "Font") from the system's font folder:
/// `"_file": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"`. Only files
/// below /usr/share/fonts are accepted, so data can never point it elsewhere; a missing file
/// is a fault of the resource. `_bold` names the face that `<b>` switches to (without one,
/// bold is drawn heavier), `_fallback` the face asked for characters this one lacks (icons),
/// and `_icons` the names of icon glyphs.
class Font : public Resource {
  public:
    /// The only folder font files are read from.
    static constexpr std::string_view FONT_FOLDER = "/usr/share/fonts/";

    Font();
    ~Font() override;

    /// A font made in code from a file under the font folder; null with the reason in `error`.
    static std::shared_ptr<Font> FromFile(const std::string& path, std::string& error);
    /// The font texts use when they name none: the resource "Fonts/Default".
    static std::shared_ptr<const Font> Default();
    /// Loads every font resource under resources/Fonts and returns one message naming every
    /// font file that is missing or unreadable, or an empty string when all are there. The
    /// program calls it at start-up and stops on a message.
    static std::string CheckInstalled(AssetDatabase& database);

    const std::string& File() const { return _file; }
    /// Takes the face from `path`; throws with the reason when the path is refused or the file
    /// cannot be read as a font.
    void SetFile(std::string path);
    const std::shared_ptr<const Font>& BoldFace() const { return _bold; }
    void SetBoldFace(std::shared_ptr<const Font> bold) { _bold = std::move(bold); }
    const std::shared_ptr<const Font>& Fallback() const { return _fallback; }
    void SetFallback(std::shared_ptr<const Font> f) { _fallback = std::move(f); }
    const std::vector<IconName>& Icons() const { return _icons; }
    /// Throws when a code is not a hexadecimal code point.
    void SetIcons(std::vector<IconName> icons);

    /// Whether a face is loaded.
    bool IsLoaded() const { return _face != nullptr; }
    /// Height above the baseline, depth below it (negative) and the gap between lines, for
    /// text of `size` canvas units (the distance from the lowest descender to the highest
    /// ascender).
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineGap(float size) const;

    /// Where a character's glyph comes from: this face or one of its fallbacks.
    struct Lookup {
        const Font* font = nullptr;
        int glyph = 0;
    };
    /// The face and glyph for a code point; font null when no face in the chain has it.
    Lookup Find(std::uint32_t codepoint) const;
    /// Advance of a glyph of this face, for text of size 1.
    float Advance(int glyph) const;
    /// Kerning between two glyphs of this face, for text of size 1.
    float Kerning(int left, int right) const;
    /// The glyph's distance field in the atlas, rasterised on first use.
    const GlyphAtlas::Glyph& Rasterised(int glyph, GlyphAtlas& atlas) const;
    /// The code point of a named icon in this face or its fallbacks, 0 when unknown.
    std::uint32_t IconCode(std::string_view name) const;

    static void RegisterType(TypeRegistry& registry);

    /// The loaded file (opaque outside Font.cpp).
    struct Face;

  private:
    std::string _file;
    std::shared_ptr<const Font> _bold;
    std::shared_ptr<const Font> _fallback;
    std::vector<IconName> _icons;
    std::vector<std::pair<std::string, std::uint32_t>> _iconCodes;
    std::shared_ptr<Face> _face;
};

}  // namespace engine
