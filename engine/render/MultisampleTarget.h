#pragma once

#include <cstdint>

namespace engine {

/// A multisampled framebuffer to draw into and then resolve into a plain one: smooth edges where
/// the target itself has a single sample per pixel (a render texture, or a screen made without
/// multisampling). Inside engine/render only; storage is made on first use, remade when the size,
/// sample count or formats change or the context is replaced.
class MultisampleTarget {
  public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    /// Binds a framebuffer of `width` x `height` with `samples` per pixel (capped at what the
    /// device offers), a colour buffer of `colorFormat` (a GL sized format) and `depthBits` 0, 16
    /// or 24 (24 with an 8-bit stencil). False, with nothing bound, when the device offers fewer
    /// than two samples or cannot make it: the caller then draws without.
    bool Bind(int width, int height, int samples, std::uint32_t colorFormat, int depthBits);
    /// Copies the picture (colour only) into framebuffer `target` (0: the screen), resolving the
    /// samples; leaves `target` bound for drawing.
    void ResolveTo(std::uint32_t target) const;
    /// Samples per pixel of the framebuffer made last (0 before).
    int Samples() const { return _samples; }

  private:
    void Release();

    std::uint32_t _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0, _samples = 0, _wantedSamples = 0, _depthBits = 0;
    std::uint32_t _colorFormat = 0;
    std::uint64_t _contextId = 0;
    bool _failed = false;
};

}  // namespace engine
