#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class MultisampleTarget;

/// Colour formats a render texture can hold.
enum class RenderTextureFormat { Rgba8, Rgba16F };

/// An off-screen target a camera draws into, and a texture materials can show.
class RenderTexture final : public Texture {
  public:
    /// depthBits: 0 (no depth buffer), 16 or 24 (24 also gets an 8-bit stencil for outlines).
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::Rgba8);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    int DepthBits() const { return _depthBits; }
    RenderTextureFormat Format() const { return _format; }
    std::uint32_t GlTexture() const override;

    /// Used by the renderer: binds the framebuffer for drawing, with `samples` per pixel where
    /// the device offers them (then ResolveTarget must follow the drawing); false without a context.
    bool BindTarget(int samples = 1) const;
    /// Used by the renderer after drawing: brings a multisampled picture into the texture.
    void ResolveTarget() const;
    /// Reads the colour as RGBA8, rows from the bottom up; empty without a context.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

  private:
    bool Ensure() const;
    void Release() const;

    int _width, _height, _depthBits;
    RenderTextureFormat _format;
    mutable std::uint32_t _fbo = 0, _color = 0, _depth = 0;
    mutable std::uint64_t _contextId = 0;
    /// Where a multisampled picture is drawn before it is resolved into the texture.
    mutable std::unique_ptr<MultisampleTarget> _multisample;
    mutable bool _drawnMultisampled = false;
};

}  // namespace engine
