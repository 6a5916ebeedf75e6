/*
 * Keeps images and render targets usable across GL contexts by making their GL objects on demand
 * and remembering the id of the context that owns them. Texture2D keeps its pixels in memory, so
 * GlTexture can upload them again whenever the current context differs from the remembered one.
 * RenderTexture makes its colour texture, framebuffer and optional depth buffer in Ensure, which
 * GlTexture, BindTarget and ReadPixels call first. A multisampled pass is drawn into a separate
 * target, so ResolveTarget must run after BindTarget and the drawing before the texture holds the
 * picture.
 */
#include <epoxy/gl.h>

#include "engine/platform/GraphicsContext.h"
#include "engine/render/MultisampleTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"

// Kept private to this file so another engine folder can use stb_image too.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

namespace {
// GL names mean something just in the context that made them. Deleting them under another context
// could destroy unrelated objects that have the same numbers.
bool Current(std::uint64_t id) {
    return id != 0 && id == GraphicsContext::CurrentId();
}
}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width > 0 ? width : 1), _height(height > 0 ? height : 1), _pixels(std::move(rgba)) {
    // Makes the buffer exactly the size the upload reads. Extra bytes are cut and missing ones
    // become 255: a 2x2 image given 12 bytes gets 4 more, so its last pixel is opaque white.
    _pixels.resize(static_cast<std::size_t>(_width) * _height * 4, 255);
}

Texture2D::~Texture2D() {
    if (Current(_contextId)) glDeleteTextures(1, &_tex);
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Image files start at the top row, while the pixels here start at the bottom one. The setting
    // covers the calling thread and stays on after the load.
    stbi_set_flip_vertically_on_load_thread(1);
    // The 4 asks for RGBA whatever the file holds; `n` receives the file's own channel count,
    // which isn't used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return nullptr;
    }
    std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture2D>(w, h, std::move(px));
}

std::uint32_t Texture2D::GlTexture() const {
    std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return 0;
    // True on first use and after a context change. The old name isn't deleted, because it
    // belonged to the other context.
    if (ctx != _contextId) {
        glGenTextures(1, &_tex);
        glBindTexture(GL_TEXTURE_2D, _tex);
        // Rows are tightly packed. With an alignment of 8 left by other code, a 3-pixel row of 12
        // bytes would be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _pixels.data());
        // The minifying filter below reads the smaller levels, so the texture would be incomplete
        // without them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        _contextId = ctx;
    }
    return _tex;
}

// Depth is rounded to what Ensure can make: 0 or less gives none, 1 to 16 gives 16, and anything
// above gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : _width(width > 0 ? width : 1),
      _height(height > 0 ? height : 1),
      _depthBits(depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24)),
      _format(format) {}

RenderTexture::~RenderTexture() {
    Release();
}

// Clearing the context id makes the next Ensure build everything again.
void RenderTexture::Release() const {
    if (Current(_contextId)) {
        glDeleteFramebuffers(1, &_fbo);
        glDeleteTextures(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    _fbo = _color = _depth = 0;
    _contextId = 0;
}

bool RenderTexture::Ensure() const {
    std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return false;
    if (ctx == _contextId) return true;
    _fbo = _color = _depth = 0;
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    if (_format == RenderTextureFormat::Rgba16F)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, _width, _height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is a single level here, and GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    if (_depthBits > 0) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        // 24 bits come with an 8-bit stencil in the same buffer; 16 bits have depth alone.
        if (_depthBits == 24) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        }
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Recorded whatever the status, so an incomplete framebuffer is logged once per build and not
    // on each use.
    _contextId = ctx;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: render texture " + std::to_string(_width) + "x" + std::to_string(_height) +
                   " is not usable on this device (status " + std::to_string(status) + ")");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

std::uint32_t RenderTexture::GlTexture() const {
    return Ensure() ? _color : 0;
}

bool RenderTexture::BindTarget(int samples) const {
    if (!Ensure()) return false;
    _drawnMultisampled = false;
    if (samples >= 2) {
        if (!_multisample) _multisample = std::make_unique<MultisampleTarget>();
        const GLenum format = _format == RenderTextureFormat::Rgba16F ? GL_RGBA16F : GL_RGBA8;
        _drawnMultisampled = _multisample->Bind(_width, _height, samples, format, _depthBits);
    }
    // Also the fallback when the multisampled target could not be bound; ResolveTarget then has
    // nothing to do.
    if (!_drawnMultisampled) glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    return true;
}

void RenderTexture::ResolveTarget() const {
    if (!_drawnMultisampled || _contextId != GraphicsContext::CurrentId()) return;
    _multisample->ResolveTo(_fbo);
    _drawnMultisampled = false;
}

// Reads the resolved framebuffer, bottom row first, and leaves framebuffer 0 bound. The result is
// empty without a context. Half-float colours are clamped to 0..1 as they become bytes.
void RenderTexture::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.clear();
    if (!Ensure()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    rgba.resize(static_cast<std::size_t>(_width) * _height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
