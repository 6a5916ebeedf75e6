#pragma once

#include <memory>

#include "engine/assets/Resource.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class TypeRegistry;

/// An authored render texture (type "RenderTexture"): the cameras that target it and the
/// materials that show it share one texture.
class RenderTextureAsset : public Resource {
  public:
    /// The shared texture, made on first use.
    std::shared_ptr<RenderTexture> Get() const;

    static void RegisterType(TypeRegistry& registry);

  private:
    int _width = 256;
    int _height = 256;
    int _depthBits = 24;
    RenderTextureFormat _format = RenderTextureFormat::Rgba8;
    mutable std::shared_ptr<RenderTexture> _texture;
};

}  // namespace engine
