/*
 * Holds atlas pixels in main memory and mirrors them lazily into a GL texture. Edits only touch
 * the memory copy: MarkDirty widens a single pending row range, and Resize asks for new texture
 * storage. GlTexture does the GL work when a context is current, creating, reallocating or
 * patching the texture before it clears those pending marks.
 */
#include "engine/render/AtlasTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/platform/GraphicsContext.h"

namespace engine {

AtlasTexture::AtlasTexture(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0) {}

AtlasTexture::~AtlasTexture() {
    // Texture names belong to one context, so deleting this one while another is current could hit
    // an unrelated texture.
    if (_contextId != 0 && _contextId == GraphicsContext::CurrentId()) glDeleteTextures(1, &_tex);
}

// Keeps one span covering all pending changes: rows 2..4 followed by 10..12 give 2..12, so the
// rows between are uploaded too. Ranges outside the texture are clipped, and empty ones are
// ignored.
void AtlasTexture::MarkDirty(int y, int height) {
    int from = std::clamp(y, 0, _height), to = std::clamp(y + height, 0, _height);
    if (from >= to) return;
    if (_dirtyFrom >= _dirtyTo) {
        _dirtyFrom = from;
        _dirtyTo = to;
    } else {
        _dirtyFrom = std::min(_dirtyFrom, from);
        _dirtyTo = std::max(_dirtyTo, to);
    }
}

void AtlasTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height) return;
    // The row stride changes with the width, so rows are copied one at a time; a smaller size
    // crops at the top and right.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4, 0);
    int rows = std::min(height, _height), cols = std::min(width, _width);
    for (int y = 0; y < rows; ++y)
        std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width * 4, cols * 4,
                    px.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    _pixels = std::move(px);
    _width = width;
    _height = height;
    // A pending dirty range may now reach past the new height; the full upload ignores and resets
    // it.
    _reallocate = true;
}

// Leaves the texture bound on the active unit, and returns 0 without a context, keeping pending
// changes for a later call.
std::uint32_t AtlasTexture::GlTexture() const {
    std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return 0;
    if (ctx != _contextId) {
        // A new context: the old name went with the old one.
        glGenTextures(1, &_tex);
        _contextId = ctx;
        _reallocate = true;
    }
    glBindTexture(GL_TEXTURE_2D, _tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_reallocate) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _reallocate = false;
        _dirtyFrom = _dirtyTo = 0;
    } else if (_dirtyFrom < _dirtyTo) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirtyFrom, _width, _dirtyTo - _dirtyFrom, GL_RGBA,
                        GL_UNSIGNED_BYTE, _pixels.data() + static_cast<std::size_t>(_dirtyFrom) * _width * 4);
        _dirtyFrom = _dirtyTo = 0;
    }
    return _tex;
}

}  // namespace engine
