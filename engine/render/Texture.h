#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Something a material can sample: an image or a render texture.
class Texture {
  public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Used by the renderer: the GL texture name, made or remade on demand; 0 without a context.
    virtual std::uint32_t GlTexture() const = 0;
};

/// An RGBA8 image in memory, uploaded on first use.
class Texture2D final : public Texture {
  public:
    /// Pixels are RGBA8, rows from the bottom up (GL order).
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture2D() override;
    /// Loads a PNG/JPEG/TGA file; nullptr with the reason in `error` when it cannot be read.
    static std::shared_ptr<Texture2D> Load(const std::string& path, std::string& error);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::uint32_t GlTexture() const override;

  private:
    int _width, _height;
    std::vector<std::uint8_t> _pixels;
    mutable std::uint32_t _tex = 0;
    mutable std::uint64_t _contextId = 0;
};

}  // namespace engine
