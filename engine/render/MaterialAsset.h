#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resource.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"

namespace engine {

class TypeRegistry;
class RenderTextureAsset;

/// A named float property of an authored material.
struct MaterialFloat {
    std::string Name;
    float Value = 0.0f;
};

/// A named colour property of an authored material.
struct MaterialColor {
    std::string Name;
    Rgba Value;
};

/// An authored material (`assets/resources/<name>.json`, type "Material"). Every renderer that
/// names the same asset shares one Material, as a shared material should.
class MaterialAsset : public Resource {
  public:
    /// The shared material, made on first use.
    std::shared_ptr<Material> Get() const;

    static void RegisterType(TypeRegistry& registry);

  private:
    ShaderKind _shader = ShaderKind::Lit;
    Rgba _color = Rgba::White();
    /// An image under assets/resources ("Textures/Grass.png"); empty for none.
    std::string _texture;
    /// A render texture to show instead of an image.
    std::shared_ptr<const RenderTextureAsset> _renderTexture;
    std::vector<MaterialFloat> _floats;
    std::vector<MaterialColor> _colors;
    bool _transparent = false;
    int _renderQueue = 0;
    mutable std::shared_ptr<Material> _material;
};

}  // namespace engine
