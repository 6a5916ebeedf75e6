/*
 * Ties lights and outlines to the render system and passes water settings on to a material. Light
 * and Outline register when enabled and unregister when disabled or destroyed, with the system
 * pointer marking whether they are registered. Water writes its colours through the MeshRenderer
 * on the same object.
 */
#include "engine/render/Light.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Water.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Light::~Light() {
    if (_system) _system->Remove(*this);
}
void Light::SetShadowStrength(float strength) {
    // Not-a-number counts as none rather than reaching the shader.
    _shadowStrength = strength > 0.0f ? (strength < 1.0f ? strength : 1.0f) : 0.0f;
}
void Light::OnEnable() {
    _system = &Engine::Current().GetSystem<RenderSystem>();
    _system->Add(*this);
}
void Light::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

Outline::~Outline() {
    if (_system) _system->Remove(*this);
}
void Outline::OnEnable() {
    _system = &Engine::Current().GetSystem<RenderSystem>();
    _system->Add(*this);
}
void Outline::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

// Does nothing without a MeshRenderer, so it has to run again once one is present. The unnamed
// colour is the material's main one.
void Water::ApplyProperties() {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) return;
    Material& m = r->GetMaterial();
    m.SetShader(ShaderKind::Water);
    m.SetColor(_color);
    m.SetColor("_ShallowColor", _shallow);
}

}  // namespace engine
