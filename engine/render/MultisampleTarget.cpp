/*
 * Keeps one offscreen framebuffer whose colour and optional depth buffers hold several samples per
 * pixel. A caller binds it, draws, then resolves the colour into a plain framebuffer. Bind
 * compares the request with the last one and rebuilds on any difference; a failure is remembered
 * too, so an unsupported request is not retried every frame.
 */
#include "engine/render/MultisampleTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/platform/GraphicsContext.h"

namespace engine {

MultisampleTarget::~MultisampleTarget() {
    Release();
}

void MultisampleTarget::Release() {
    // Names are deleted only while the context that made them is current; in another context the
    // same numbers could belong to other objects. The fields are zeroed either way.
    if (_contextId != 0 && _contextId == GraphicsContext::CurrentId()) {
        glDeleteFramebuffers(1, &_fbo);
        glDeleteRenderbuffers(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    _fbo = _color = _depth = 0;
    _samples = 0;
    _contextId = 0;
}

bool MultisampleTarget::Bind(int width, int height, int samples, std::uint32_t colorFormat, int depthBits) {
    const std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0 || samples < 2) return false;
    const bool same = ctx == _contextId && width == _width && height == _height &&
                      samples == _wantedSamples && colorFormat == _colorFormat && depthBits == _depthBits;
    if (same) {
        if (_failed) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        return true;
    }
    Release();
    _contextId = ctx;
    _width = width;
    _height = height;
    _wantedSamples = samples;
    _colorFormat = colorFormat;
    _depthBits = depthBits;
    // Assumed failed until the completeness check passes, so both early returns below leave the
    // failure recorded for the next identical request.
    _failed = true;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int count = std::min(samples, static_cast<int>(most));
    if (count < 2) return false;  // no multisampling here: drawn without, quietly
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, colorFormat, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        const bool stencil = depthBits >= 24;
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count,
                                         stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, _depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Some formats (half floats on phones) cannot be multisampled; those draw without.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        // Release cleared the context id; without putting it back the next call would not match
        // and would build everything again.
        _contextId = ctx;
        return false;
    }
    _samples = count;
    _failed = false;
    return true;
}

void MultisampleTarget::ResolveTo(std::uint32_t target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Source and destination rectangles must match in size when a multisampled buffer is resolved.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
