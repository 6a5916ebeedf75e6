#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class AtlasTexture;

/// The texture that glyphs and small sprites share, so that a canvas of text, icons and
/// panels draws in one call. Pixels are packed in shelves; when it is full it doubles (up to
/// 4096 x 4096), which moves every texture coordinate: Generation() tells users to rebuild.
class GlyphAtlas {
  public:
    /// Pixels at which glyphs are rasterised as distance fields, and the distance kept around
    /// them; text of any size is drawn from these.
    static constexpr int GLYPH_PIXELS = 48;
    static constexpr int GLYPH_PADDING = 8;
    /// Distance-field units per atlas pixel (0.5 is the outline; 1 pixel away is 16/255 off).
    static constexpr float DISTANCE_PER_PIXEL = 16.0f / 255.0f;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// A place in the atlas, in pixels from the bottom left.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// Finds room for width x height pixels (plus a one-pixel gap); false when even the largest
    /// atlas is full.
    bool Allocate(int width, int height, Region& out);
    /// Copies RGBA8 pixels (rows bottom up) into a region.
    void Write(const Region& region, const std::uint8_t* rgba);
    /// Texture coordinates of a pixel position.
    Vec2 Uv(float x, float y) const;

    /// A rasterised glyph: where it is and how it sits on the baseline, in atlas pixels at
    /// GLYPH_PIXELS size (empty region for blank glyphs like the space).
    struct Glyph {
        Region region;
        float left = 0, top = 0;  // offset of the region's top-left from the pen, y up
        float advance = 0;
        bool valid = false;
    };
    /// The cached glyph of (face, glyph index), or nullptr when not made yet.
    const Glyph* FindGlyph(std::uint64_t faceId, int glyphIndex) const;
    /// Stores a glyph made by a font.
    const Glyph& StoreGlyph(std::uint64_t faceId, int glyphIndex, const Glyph& glyph);

    /// A number unique to this atlas within the process.
    std::uint64_t Id() const { return _id; }
    /// Bumped whenever the texture size changed.
    std::uint64_t Generation() const { return _generation; }
    AtlasTexture& Texture() { return *_texture; }
    int Width() const;
    int Height() const;

  private:
    struct Shelf {
        int y, height, x;
    };
    bool TryAllocate(int width, int height, Region& out);

    std::unique_ptr<AtlasTexture> _texture;
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;
    std::uint64_t _generation = 1;
    std::uint64_t _id;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
};

}  // namespace engine
