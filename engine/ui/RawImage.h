#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class TypeRegistry;
class Texture;
class RenderTextureAsset;

/// Shows a texture as it is (a camera's render texture, a picture made in code), tinted by the
/// colour, over the part of it given by the uv rectangle.
class RawImage : public Graphic {
  public:
    /// The texture shown; an authored render texture is used when none is set in code.
    std::shared_ptr<Texture> GetTexture() const;
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<const RenderTextureAsset>& GetRenderTexture() const { return _renderTexture; }
    void SetRenderTexture(std::shared_ptr<const RenderTextureAsset> asset);
    /// The part of the texture shown, in texture coordinates.
    engine::Rect UvRect() const { return _uvRect; }
    void SetUvRect(const engine::Rect& r);

    static void RegisterType(TypeRegistry& registry);

  protected:
    void BuildMesh(UiMesh& mesh, const engine::Rect& rect) override;

  private:
    std::shared_ptr<Texture> _texture;
    std::shared_ptr<const RenderTextureAsset> _renderTexture;
    engine::Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
