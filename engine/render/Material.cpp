/*
 * Stores a material's shader, main colour and named properties. Named values live in small lists
 * searched from the front, and setters replace an existing entry so that each name occurs once.
 * The name "_Color" is routed to the main colour field instead of the list.
 */
#include "engine/render/Material.h"

namespace engine {

// Sky and water start with default colours, stored as ordinary entries that SetColor can replace.
// SetShader does not add them, so a material switched later gives the caller's fallback until they
// are set.
Material::Material(ShaderKind shader, Rgba color) : _shader(shader), _color(color) {
    if (shader == ShaderKind::Sky) {
        SetColor("_TopColor", Rgba(0.36f, 0.62f, 0.95f));
        SetColor("_HorizonColor", Rgba(0.80f, 0.90f, 0.98f));
        SetColor("_BottomColor", Rgba(0.72f, 0.80f, 0.86f));
    } else if (shader == ShaderKind::Water) {
        SetColor("_ShallowColor", Rgba(0.45f, 0.85f, 0.90f));
    }
}

// Matching is exact and case-sensitive; `out` is left untouched when the name is unknown.
bool Material::ShaderFromName(std::string_view name, ShaderKind& out) {
    if (name == "Lit")
        out = ShaderKind::Lit;
    else if (name == "Unlit")
        out = ShaderKind::Unlit;
    else if (name == "Water")
        out = ShaderKind::Water;
    else if (name == "Sky")
        out = ShaderKind::Sky;
    else
        return false;
    return true;
}

void Material::SetFloat(std::string_view name, float value) {
    for (auto& [n, v] : _floats)
        if (n == name) {
            v = value;
            return;
        }
    _floats.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (auto& [n, v] : _floats)
        if (n == name) return v;
    return fallback;
}

// Tells a stored value apart from a fallback that happens to equal it.
bool Material::HasFloat(std::string_view name) const {
    for (auto& [n, v] : _floats)
        if (n == name) return true;
    return false;
}

void Material::SetColor(std::string_view name, Rgba value) {
    // Keeps Color() and the named lookup in agreement, with no second copy in the list.
    if (name == "_Color") {
        _color = value;
        return;
    }
    for (auto& [n, v] : _colors)
        if (n == name) {
            v = value;
            return;
        }
    _colors.emplace_back(std::string(name), value);
}

Rgba Material::GetColor(std::string_view name, Rgba fallback) const {
    if (name == "_Color") return _color;
    for (auto& [n, v] : _colors)
        if (n == name) return v;
    return fallback;
}

bool Material::HasColor(std::string_view name) const {
    // The main colour exists in every material, so this name counts as set even if nobody assigned
    // it.
    if (name == "_Color") return true;
    for (auto& [n, v] : _colors)
        if (n == name) return true;
    return false;
}

}  // namespace engine
