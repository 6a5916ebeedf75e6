#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

/// An RGBA8 texture whose pixels change while it is in use (glyph and sprite atlases). Writes
/// mark rows dirty; the next GlTexture() uploads only those rows. Linear filtering, clamped
/// edges, no mipmaps.
class AtlasTexture final : public Texture {
  public:
    AtlasTexture(int width, int height);
    ~AtlasTexture() override;
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    std::uint32_t GlTexture() const override;

    /// Pixels, rows from the bottom up; call MarkDirty after writing.
    std::uint8_t* Pixels() { return _pixels.data(); }
    const std::vector<std::uint8_t>& PixelData() const { return _pixels; }
    /// Rows [y, y + height) changed.
    void MarkDirty(int y, int height);
    /// Grows to a new size, keeping the pixels where they are (the rest transparent).
    void Resize(int width, int height);

  private:
    int _width, _height;
    std::vector<std::uint8_t> _pixels;
    mutable int _dirtyFrom = 0, _dirtyTo = 0;
    mutable bool _reallocate = true;
    mutable std::uint32_t _tex = 0;
    mutable std::uint64_t _contextId = 0;
};

}  // namespace engine
