#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Rgba.h"

namespace engine {

class Texture;

/// The built-in shaders a material can use.
enum class ShaderKind {
    /// Soft directional light, ambient and fog.
    Lit,
    /// Flat colour (and texture) with fog.
    Unlit,
    /// "_Color" for deep water, "_ShallowColor" at grazing angles, gently moving.
    Water,
    /// A vertical gradient: "_TopColor", "_HorizonColor", "_BottomColor"; used as the scene's sky.
    Sky,
};

/// How a material appears: a shader, a main colour and texture, and named float and colour
/// properties the shader reads (unknown names are kept for game code and tweens). Materials are
/// shared between renderers through shared_ptr; a renderer copies its own on request.
class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Rgba color = Rgba::White());

    /// A copy with its own properties (a per-renderer instance).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader) { _shader = shader; }
    /// Parses "Lit", "Unlit", "Water" or "Sky"; false when unknown.
    static bool ShaderFromName(std::string_view name, ShaderKind& out);

    /// The main colour ("_Color").
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    /// The main texture (multiplied with the colour); may be null.
    const std::shared_ptr<Texture>& MainTexture() const { return _texture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    /// Named float properties (e.g. "_WallOpening"); GetFloat gives `fallback` when unset.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    /// Named colour properties; "_Color" is the main colour.
    void SetColor(std::string_view name, Rgba value);
    Rgba GetColor(std::string_view name, Rgba fallback = Rgba::White()) const;
    bool HasColor(std::string_view name) const;

    /// Drawn after opaque geometry with alpha blending (also when the colour's alpha is below 1).
    bool Transparent() const { return _transparent || _color.a < 0.999f; }
    void SetTransparent(bool transparent) { _transparent = transparent; }
    /// Draw order among transparent materials; higher draws later.
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

  private:
    ShaderKind _shader;
    Rgba _color;
    std::shared_ptr<Texture> _texture;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, Rgba>> _colors;
    bool _transparent = false;
    int _renderQueue = 0;
};

}  // namespace engine
