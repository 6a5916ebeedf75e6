/*
 * Packs rectangles of pixels into one growing texture and remembers where each glyph went. A
 * caller allocates a region, writes its pixels and, for a glyph, stores the record under its face
 * and index so the next lookup finds it. Space is handed out and not taken back. Growth changes
 * the generation, which tells holders of texture coordinates that theirs are stale.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/AtlasTexture.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
constexpr int START_SIZE = 1024;
constexpr int MAX_SIZE = 4096;
constexpr int GAP = 1;

// The face id sits above bit 24 and the index below it, so keys stay distinct while indexes are
// under 2^24: face 2, glyph 5 gives 0x2000005.
std::uint64_t GlyphKey(std::uint64_t faceId, int glyphIndex) {
    return (faceId << 24) ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyphIndex));
}
}  // namespace

GlyphAtlas::GlyphAtlas() : _texture(std::make_unique<AtlasTexture>(START_SIZE, START_SIZE)) {
    static std::uint64_t next = 0;
    _id = ++next;
}
GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::Width() const {
    return _texture->Width();
}
int GlyphAtlas::Height() const {
    return _texture->Height();
}

Vec2 GlyphAtlas::Uv(float x, float y) const {
    return {x / static_cast<float>(_texture->Width()), y / static_cast<float>(_texture->Height())};
}

bool GlyphAtlas::TryAllocate(int w, int h, Region& out) {
    const int W = _texture->Width(), H = _texture->Height();
    const int gw = w + GAP, gh = h + GAP;
    if (gw > W) return false;
    // The first shelf tall enough (and not much too tall) with room left.
    for (Shelf& s : _shelves)
        if (gh <= s.height && gh * 4 >= s.height * 3 - 4 && s.x + gw <= W) {
            // A 30 pixel high region needs 31 with its gap, so it goes on shelves 31 to 42 high; a
            // taller shelf would waste too much.
            out = {s.x, s.y, w, h};
            s.x += gw;
            return true;
        }
    if (_nextShelfY + gh > H) return false;
    _shelves.push_back({_nextShelfY, gh, gw});
    out = {0, _nextShelfY, w, h};
    _nextShelfY += gh;
    return true;
}

// An empty size succeeds with an empty region, which Write then ignores, so blank glyphs need no
// special case.
bool GlyphAtlas::Allocate(int w, int h, Region& out) {
    if (w <= 0 || h <= 0) {
        out = {};
        return true;
    }
    while (!TryAllocate(w, h, out)) {
        int W = _texture->Width(), H = _texture->Height();
        if (W >= MAX_SIZE && H >= MAX_SIZE) {
            Log::Error("ui: the glyph atlas is full (" + std::to_string(W) + "x" + std::to_string(H) + ")");
            return false;
        }
        // Doubling the height keeps every shelf where it is; the width grows once the height
        // has caught up, and then the shelves get the new width too.
        if (H <= W) {
            // From 1024x1024 the steps are 1024x2048, 2048x2048 and so on.
            _texture->Resize(W, H * 2);
        } else {
            _texture->Resize(W * 2, H);
        }
        ++_generation;
    }
    return true;
}

// The source rows must be packed tightly, r.width pixels each, while the target steps by the full
// atlas width.
void GlyphAtlas::Write(const Region& r, const std::uint8_t* rgba) {
    if (r.width <= 0 || r.height <= 0) return;
    std::uint8_t* px = _texture->Pixels();
    const int W = _texture->Width();
    for (int row = 0; row < r.height; ++row)
        std::memcpy(px + (static_cast<std::size_t>(r.y + row) * W + r.x) * 4,
                    rgba + static_cast<std::size_t>(row) * r.width * 4,
                    static_cast<std::size_t>(r.width) * 4);
    _texture->MarkDirty(r.y, r.height);
}

const GlyphAtlas::Glyph* GlyphAtlas::FindGlyph(std::uint64_t faceId, int glyphIndex) const {
    auto it = _glyphs.find(GlyphKey(faceId, glyphIndex));
    return it == _glyphs.end() ? nullptr : &it->second;
}

// Replaces an entry that already exists. The returned reference survives later insertions, since
// unordered_map does not move its elements.
const GlyphAtlas::Glyph& GlyphAtlas::StoreGlyph(std::uint64_t faceId, int glyphIndex, const Glyph& glyph) {
    return _glyphs[GlyphKey(faceId, glyphIndex)] = glyph;
}

}  // namespace engine
