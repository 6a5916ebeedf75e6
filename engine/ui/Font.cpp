/*
 * Loads font files, measures glyphs and turns them into signed distance fields stored in an atlas.
 * SetFile checks and resolves the path, then OpenFace returns a Face shared through a table of
 * weak pointers. Find picks the font in the fallback chain that has a character, and the glyph
 * index it returns has meaning only with that font's Advance, Kerning and Rasterised. Rasterised
 * asks the atlas first and builds the field with DistanceField only on a miss. Metrics scale with
 * the text size, while rasterised glyphs are made at one fixed pixel size.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"

// stb_truetype is private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

namespace fs = std::filesystem;

/// One font file in memory, shared by every Font that names it.
struct Font::Face {
    // info points into these bytes, so they must not be resized or freed while the face is in use.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float unitScale = 0;  // font units to canvas units for text of size 1
    float rasterScale = 0;
    int ascent = 0, descent = 0, lineGap = 0;
    std::uint64_t id = 0;
};

namespace {

// Faces by resolved path. The pointers are weak, so a file is released with the last Font using
// it, and its expired entry is overwritten on the next open.
std::map<std::string, std::weak_ptr<Font::Face>>& OpenFaces() {
    static std::map<std::string, std::weak_ptr<Font::Face>> faces;
    return faces;
}

bool HasFontExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf";
}

/// The checked, resolved path of a font file, or the reason it is refused. Symbolic links are
/// followed before the folder check, so a link cannot lead outside it either.
bool ResolveFontPath(const std::string& path, std::string& resolved, std::string& error) {
    const std::string folder(Font::FONT_FOLDER);
    if (path.compare(0, folder.size(), folder) != 0 || path.find("..") != std::string::npos) {
        error = "font files must be under " + folder + " ('" + path + "' is not)";
        return false;
    }
    if (!HasFontExtension(path)) {
        error = "'" + path + "' is not a .ttf or .otf file";
        return false;
    }
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
#ifdef __EMSCRIPTEN__
    // The browser's packaged files are compressed nodes that realpath() cannot resolve; the
    // package holds no links, and the path has no "..".
    if (ec) {
        ec.clear();
        canonical = fs::path(path).lexically_normal();
    }
#endif
    if (ec || !fs::is_regular_file(canonical, ec)) {
        error = "font file " + path + " is missing";
        return false;
    }
    fs::path canonicalFolder = fs::canonical(folder, ec);
    // Both sides are canonical, so they compare like with like; the added slash keeps out a
    // sibling folder whose name merely begins with the same letters.
    std::string c = canonical.string(), f = canonicalFolder.string() + "/";
    if (ec || c.compare(0, f.size(), f) != 0) {
        error = "font file " + path + " leads outside " + folder;
        return false;
    }
    resolved = c;
    return true;
}

std::shared_ptr<Font::Face> OpenFace(const std::string& resolved, std::string& error) {
    auto& faces = OpenFaces();
    if (auto it = faces.find(resolved); it != faces.end())
        if (auto f = it->second.lock()) return f;
    std::ifstream in(resolved, std::ios::binary);
    if (!in) {
        error = "font file " + resolved + " cannot be read";
        return nullptr;
    }
    auto face = std::make_shared<Font::Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (face->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
        error = "font file " + resolved + " is not a font this program can read";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    face->unitScale = stbtt_ScaleForPixelHeight(&face->info, 1.0f);
    face->rasterScale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(GlyphAtlas::GLYPH_PIXELS));
    // Ids are not reused, so a file that was dropped and opened again does not pick up atlas
    // glyphs stored under its former face.
    static std::uint64_t nextId = 0;
    face->id = ++nextId;
    faces[resolved] = face;
    return face;
}

// Reads one to six hex digits, so the value cannot overflow: "41" gives 4 * 16 + 1 = 65. Zero is
// refused because IconCode returns 0 for an unknown name.
bool ParseHex(const std::string& s, std::uint32_t& out) {
    if (s.empty() || s.size() > 6) return false;
    std::uint32_t v = 0;
    for (char c : s) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (v == 0 || v > 0x10FFFF) return false;
    out = v;
    return true;
}

/// Squared distance transform of one line (Felzenszwalb and Huttenlocher): d[q] is the least
/// (q - p)^2 + f[p] over p.
void DistanceTransform1D(const double* f, int n, double* d, int* v, double* z) {
    constexpr double INF = 1e30;
    // Keeps the lower envelope of the parabolas (q - p)^2 + f[p]: v lists the cells whose
    // parabolas are on it, and z[i] to z[i + 1] is the stretch where the one at v[i] is lowest.
    int k = 0;
    v[0] = 0;
    z[0] = -INF;
    z[1] = INF;
    for (int q = 1; q < n; ++q) {
        // s is where the new parabola crosses the last kept one. For f = {0, 1e12, 0}, cell 2
        // crosses cell 1 far left of where cell 1 began, so cell 1 is dropped; against cell 0 it
        // crosses at 4 / 4 = 1. The result is {0, 1, 0}.
        double s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
        while (s <= z[k]) {
            --k;
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = INF;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        d[q] = (q - v[k]) * static_cast<double>(q - v[k]) + f[v[k]];
    }
}

/// Squared distance of every cell to the nearest cell where `feature` is true.
void DistanceTransform2D(const std::vector<bool>& feature, int w, int h, std::vector<double>& out) {
    // Large but finite: two infinities would subtract to NaN in the crossing formula.
    constexpr double FAR = 1e12;
    const int n = std::max(w, h);
    std::vector<double> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)),
        z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    out.assign(static_cast<std::size_t>(w) * h, 0.0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = feature[i] ? 0.0 : FAR;
    // Columns first, then rows over their result, which adds the two squares. A feature 3 columns
    // and 4 rows away leaves 16 after the first pass and 9 + 16 = 25 after the second.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[static_cast<std::size_t>(y)] = out[static_cast<std::size_t>(y) * w + x];
        DistanceTransform1D(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y)
            out[static_cast<std::size_t>(y) * w + x] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        double* row = &out[static_cast<std::size_t>(y) * w];
        std::copy(row, row + w, f.begin());
        DistanceTransform1D(f.data(), w, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + w, row);
    }
}

/// The glyph's signed distance field at GLYPH_PIXELS size with GLYPH_PADDING around it, rows
/// top down, 128 on the outline and larger inside. The glyph is rasterised four times finer
/// with the ordinary rasteriser (which handles the cubic curves of OpenType faces too) and
/// the distances are measured on that. False for a glyph without ink (a space).
bool DistanceField(const Font::Face& face, int glyph, std::vector<std::uint8_t>& field, int& w, int& h,
                   int& xoff, int& yoff) {
    constexpr int FINE = 4;
    const int pad = GlyphAtlas::GLYPH_PADDING;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, face.rasterScale, face.rasterScale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return false;
    w = x1 - x0 + 2 * pad;
    h = y1 - y0 + 2 * pad;
    xoff = x0 - pad;
    yoff = y0 - pad;
    const int fw = w * FINE, fh = h * FINE;
    const float fineScale = face.rasterScale * FINE;
    int fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, fineScale, fineScale, &fx0, &fy0, &fx1, &fy1);
    // Both boxes are floors of the same outline at scales four apart, so the fine box starts
    // at or after four times the coarse one.
    const int dx = fx0 - xoff * FINE, dy = fy0 - yoff * FINE;
    const int gw = fx1 - fx0, gh = fy1 - fy0;
    // Without this check the rasteriser could write outside coverage. A false here is handled like
    // a glyph with no ink.
    if (dx < 0 || dy < 0 || dx + gw > fw || dy + gh > fh) return false;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(fw) * fh, 0);
    stbtt_MakeGlyphBitmap(&face.info, coverage.data() + static_cast<std::size_t>(dy) * fw + dx, gw, gh, fw,
                          fineScale, fineScale, glyph);
    std::vector<bool> inside(coverage.size()), outside(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        inside[i] = coverage[i] >= 128;
        outside[i] = !inside[i];
    }
    std::vector<double> toInside, toOutside;
    DistanceTransform2D(inside, fw, fh, toInside);
    DistanceTransform2D(outside, fw, fh, toOutside);
    // Cells on either side of the edge, each one step from the other kind, get -0.5 and 0.5, in
    // fine pixels.
    auto signedAt = [&](int x, int y) {
        std::size_t i = static_cast<std::size_t>(y) * fw + x;
        // Half a fine pixel puts the edge between the cells either side of it.
        return inside[i] ? -(std::sqrt(toOutside[i]) - 0.5) : std::sqrt(toInside[i]) - 0.5;
    };
    field.assign(static_cast<std::size_t>(w) * h, 0);
    const double perPixel = GlyphAtlas::DISTANCE_PER_PIXEL * 255.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The middle four fine cells of the coarse texel.
            int cx = x * FINE + FINE / 2 - 1, cy = y * FINE + FINE / 2 - 1;
            // Dividing by 4 averages the four cells, and dividing by FINE turns fine pixels into
            // coarse ones. For x = 0 the cells are columns 1 and 2 of 0 to 3.
            double d =
                (signedAt(cx, cy) + signedAt(cx + 1, cy) + signedAt(cx, cy + 1) + signedAt(cx + 1, cy + 1)) /
                (4.0 * FINE);
            // The sign turns here: d is negative inside, so inside texels rise above 128 and
            // outside ones fall below. Clamping stops far distances from overflowing the byte.
            double v = 128.0 - d * perPixel;
            field[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
        }
    return true;
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& path, std::string& error) {
    auto f = std::make_shared<Font>();
    try {
        f->SetFile(path);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return f;
}

// Both steps that can fail come before the members change, so a refused path leaves the earlier
// face and file name in place.
void Font::SetFile(std::string path) {
    std::string resolved, error;
    if (!ResolveFontPath(path, resolved, error)) throw std::runtime_error(error);
    auto face = OpenFace(resolved, error);
    if (!face) throw std::runtime_error(error);
    _face = std::move(face);
    _file = std::move(path);
}

void Font::SetIcons(std::vector<IconName> icons) {
    // Codes are gathered aside, so one bad entry throws without changing the icons already set.
    std::vector<std::pair<std::string, std::uint32_t>> codes;
    for (const IconName& i : icons) {
        std::uint32_t cp = 0;
        if (!ParseHex(i.Code, cp))
            throw std::runtime_error("icon '" + i.Name + "': '" + i.Code +
                                     "' is not a hexadecimal code point");
        codes.emplace_back(i.Name, cp);
    }
    _icons = std::move(icons);
    _iconCodes = std::move(codes);
}

std::shared_ptr<const Font> Font::Default() {
    return Resources::Load<Font>("Fonts/Default");
}

std::string Font::CheckInstalled(AssetDatabase& db) {
    std::string missing;
    fs::path folder = fs::path(db.Root()) / "resources" / "Fonts";
    std::error_code ec;
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    // The loader's own faults name the file; they are collected here into the one message. A
    // face that refers to a broken one (its bold or fallback) fails too, but says nothing new.
    int token = Log::AddListener([&](const std::string& text, const std::string&, LogLevel level) {
        if (level != LogLevel::Error && level != LogLevel::Exception) return;
        // These words occur in the errors raised by OpenFace and SetIcons, so a change of wording
        // there must be matched here.
        if (text.find("font file") == std::string::npos && text.find("icon '") == std::string::npos) return;
        if (!missing.empty()) missing += "\n";
        missing += text;
    });
    for (const std::string& n : names)
        db.LoadResource("Fonts/" + n);
    // The listener writes to a local by reference, so it must be gone before the function returns.
    Log::RemoveListener(token);
    // A folder that cannot be opened has nothing to check and reports nothing.
    if (ec) return "";
    return missing;
}

// unitScale is 1 / (ascent - descent), so ascent minus descent equals the size: with 1500 and
// -500, size 40 gives 30 and -10. Without a face, fixed shares of 0.8 and -0.2 keep that relation.
float Font::Ascent(float size) const {
    return _face ? static_cast<float>(_face->ascent) * _face->unitScale * size : size * 0.8f;
}
float Font::Descent(float size) const {
    return _face ? static_cast<float>(_face->descent) * _face->unitScale * size : -size * 0.2f;
}
float Font::LineGap(float size) const {
    return _face ? static_cast<float>(_face->lineGap) * _face->unitScale * size : 0.0f;
}

// Looks through at most eight fonts, which also ends a fallback chain that loops. A font with no
// face is passed over but its fallback is still tried. Glyph 0 means the face lacks the character.
Font::Lookup Font::Find(std::uint32_t cp) const {
    int depth = 0;
    for (const Font* f = this; f && depth < 8; f = f->_fallback.get(), ++depth)
        if (f->_face)
            if (int g = stbtt_FindGlyphIndex(&f->_face->info, static_cast<int>(cp)); g > 0) return {f, g};
    return {};
}

float Font::Advance(int glyph) const {
    if (!_face) return 0.0f;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &lsb);
    return static_cast<float>(advance) * _face->unitScale;
}

// For text of size 1, like Advance. Both indices must come from this font's face.
float Font::Kerning(int left, int right) const {
    if (!_face) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, left, right)) * _face->unitScale;
}

const GlyphAtlas::Glyph& Font::Rasterised(int glyph, GlyphAtlas& atlas) const {
    static const GlyphAtlas::Glyph none{};
    if (!_face) return none;
    // Keyed by face, so Fonts that share a file share the glyphs too.
    if (const GlyphAtlas::Glyph* g = atlas.FindGlyph(_face->id, glyph)) return *g;
    GlyphAtlas::Glyph out;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &lsb);
    out.advance = static_cast<float>(advance) * _face->rasterScale;
    out.valid = true;
    std::vector<std::uint8_t> field;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    if (DistanceField(*_face, glyph, field, w, h, xoff, yoff)) {
        GlyphAtlas::Region r;
        if (atlas.Allocate(w, h, r)) {
            // White with the distance in alpha, rows turned bottom up for GL.
            std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
            // For h = 3, field row 0 goes to pixel row 2.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4 + 3] =
                        field[static_cast<std::size_t>(y) * w + x];
            atlas.Write(r, px.data());
            out.region = r;
            out.left = static_cast<float>(xoff);
            // yoff counts downwards from the baseline, so -34 becomes a top 34 above it; the
            // padding is included.
            out.top = static_cast<float>(-yoff);
        } else {
            // A failed allocation is marked invalid, while a glyph with no ink stays valid with
            // its advance and a default region.
            out.valid = false;
        }
    }
    return atlas.StoreGlyph(_face->id, glyph, out);
}

// A name in this font wins over the same name in a fallback.
std::uint32_t Font::IconCode(std::string_view name) const {
    int depth = 0;
    for (const Font* f = this; f && depth < 8; f = f->_fallback.get(), ++depth)
        for (auto& [n, cp] : f->_iconCodes)
            if (n == name) return cp;
    return 0;
}

void Font::RegisterType(TypeRegistry& r) {
    r.AddRecord<IconName>("IconName").Field("Name", &IconName::Name).Field("Code", &IconName::Code);
    r.AddResource<Font>("Font")
        .Field("_file", &Font::File, &Font::SetFile)
        .Field("_bold", &Font::BoldFace, &Font::SetBoldFace)
        .Field("_fallback", &Font::Fallback, &Font::SetFallback)
        .Field("_icons", &Font::Icons, &Font::SetIcons);
}
CATCHBACK_REGISTER_TYPE(Font);

}  // namespace engine
