/*
 * Connects authored render data to live objects. The registration functions bind the names used in
 * data to members or accessors; once an asset's fields are filled, its first Get() builds the
 * runtime Material or RenderTexture from them and keeps it, so users of one asset share one
 * object. SceneLighting instead copies its fields into RenderSettings when it awakes.
 * RegisterRenderTypes runs during static initialisation through REGISTERED and may be called again
 * directly; it registers enums and records ahead of the types whose fields use them.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTextureAsset.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Texture.h"
#include "engine/render/Water.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Log.h"

namespace engine {

// The fields are read on the first call only. Later calls return the same Material, so a change
// made through the returned pointer is seen by everyone who uses this asset, and a field changed
// after the first call has no effect.
std::shared_ptr<Material> MaterialAsset::Get() const {
    if (_material) return _material;
    auto m = std::make_shared<Material>(_shader, _color);
    for (const MaterialFloat& f : _floats)
        m->SetFloat(f.Name, f.Value);
    for (const MaterialColor& c : _colors)
        m->SetColor(c.Name, c.Value);
    m->SetTransparent(_transparent);
    m->SetRenderQueue(_renderQueue);
    // A render texture takes precedence: when both are set, the image path in _texture is not
    // read. Going through the asset's own Get() gives this material the very texture that cameras
    // targeting the same asset draw into.
    if (_renderTexture) {
        m->SetMainTexture(_renderTexture->Get());
    } else if (!_texture.empty()) {
        // An empty result means the name was refused. That is logged and no load is tried, but the
        // material is still built.
        const std::string file = AssetRoot::FileFor("resources", _texture, "");
        if (file.empty()) {
            Log::Error("render: material '" + ResourceName() + "' names the image '" + _texture +
                       "', which is not a path inside the asset folder's resources");
        } else {
            std::string error;
            // A failed load only costs the main texture; shader, colour, floats and queue are
            // already set.
            if (auto tex = Texture2D::Load(file, error))
                m->SetMainTexture(tex);
            else
                Log::Error("render: material '" + ResourceName() + "': " + error);
        }
    }
    // Stored last, once every setter has run, and also after a texture error. A bad image is
    // therefore logged once per asset and its file is not tried again on each Get().
    _material = m;
    return _material;
}

// A static member rather than part of RegisterRenderTypes because it takes pointers to private
// fields, which only the class itself can name. The two records are the element types of _floats
// and _colors, so they are registered before the material that holds those lists.
void MaterialAsset::RegisterType(TypeRegistry& r) {
    r.AddRecord<MaterialFloat>("MaterialFloat")
        .Field("Name", &MaterialFloat::Name)
        .Field("Value", &MaterialFloat::Value);
    r.AddRecord<MaterialColor>("MaterialColor")
        .Field("Name", &MaterialColor::Name)
        .Field("Value", &MaterialColor::Value);
    r.AddResource<MaterialAsset>("Material")
        .Field("_shader", &MaterialAsset::_shader)
        .Field("_color", &MaterialAsset::_color)
        .Field("_texture", &MaterialAsset::_texture)
        .Field("_renderTexture", &MaterialAsset::_renderTexture)
        .Field("_floats", &MaterialAsset::_floats)
        .Field("_colors", &MaterialAsset::_colors)
        .Field("_transparent", &MaterialAsset::_transparent)
        .Field("_renderQueue", &MaterialAsset::_renderQueue);
}

// Size, depth bits and format count only at the first call; with nothing authored that gives 256
// by 256, 24 depth bits and Rgba8. Creation waits until a camera or material asks, so loading the
// asset alone makes no texture.
std::shared_ptr<RenderTexture> RenderTextureAsset::Get() const {
    if (!_texture) _texture = std::make_shared<RenderTexture>(_width, _height, _depthBits, _format);
    return _texture;
}

void RenderTextureAsset::RegisterType(TypeRegistry& r) {
    r.AddResource<RenderTextureAsset>("RenderTexture")
        .Field("_width", &RenderTextureAsset::_width)
        .Field("_height", &RenderTextureAsset::_height)
        .Field("_depthBits", &RenderTextureAsset::_depthBits)
        .Field("_format", &RenderTextureAsset::_format);
}

// The settings are shared by every camera and not kept per scene, so the values written here
// replace whatever an earlier scene or component set.
void SceneLighting::Awake() {
    RenderSettings::SetFog(_fog);
    RenderSettings::SetFogColor(_fogColor);
    RenderSettings::SetFogDistances(_fogStartDistance, _fogEndDistance);
    RenderSettings::SetAmbientLight(_ambientLight);
    // Without an authored skybox the current sky is left as it is; null is not passed on to clear
    // it. Get() builds the sky material here if nothing has used that asset yet.
    if (_skybox) RenderSettings::SetSkybox(_skybox->Get());
}

void SceneLighting::RegisterType(TypeRegistry& r) {
    r.AddComponent<SceneLighting>("SceneLighting")
        .Field("_fog", &SceneLighting::_fog)
        .Field("_fogColor", &SceneLighting::_fogColor)
        .Field("_fogStartDistance", &SceneLighting::_fogStartDistance)
        .Field("_fogEndDistance", &SceneLighting::_fogEndDistance)
        .Field("_ambientLight", &SceneLighting::_ambientLight)
        .Field("_skybox", &SceneLighting::_skybox);
}

// Everything goes into the one global registry. When adding a type, register the enums, records
// and assets its fields use above it, as the existing order does.
void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // These strings are the spellings data uses for the values. A new enumerator needs its own
    // entry here before data can name it, and renaming a string affects data that already uses it.
    r.AddEnum<ShaderKind>("ShaderKind", {{"Lit", ShaderKind::Lit},
                                         {"Unlit", ShaderKind::Unlit},
                                         {"Water", ShaderKind::Water},
                                         {"Sky", ShaderKind::Sky}});
    r.AddEnum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                               {"Sphere", PrimitiveType::Sphere},
                                               {"Capsule", PrimitiveType::Capsule},
                                               {"Cylinder", PrimitiveType::Cylinder},
                                               {"Plane", PrimitiveType::Plane},
                                               {"Quad", PrimitiveType::Quad}});
    r.AddEnum<CameraClear>("CameraClear", {{"Sky", CameraClear::Sky},
                                           {"SolidColor", CameraClear::SolidColor},
                                           {"DepthOnly", CameraClear::DepthOnly},
                                           {"Nothing", CameraClear::Nothing}});
    r.AddEnum<RenderTextureFormat>("RenderTextureFormat", {{"Rgba8", RenderTextureFormat::Rgba8},
                                                           {"Rgba16F", RenderTextureFormat::Rgba16F}});
    RenderTextureAsset::RegisterType(r);
    MaterialAsset::RegisterType(r);

    // Components are bound through getter and setter pairs, so a loaded value takes the same path
    // as one set from code. The target texture uses the asset accessors, which keep the link to
    // the authored RenderTextureAsset rather than to a bare texture.
    r.AddComponent<Camera>("Camera")
        .Field("_fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Field("_nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .Field("_farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .Field("_clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags)
        .Field("_backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .Field("_cullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
        .Field("_depth", &Camera::Depth, &Camera::SetDepth)
        .Field("_targetTexture", &Camera::TargetTextureAsset, &Camera::SetTargetTextureAsset);
    // The data keys differ from the accessor names here: "_mesh" is bound to Primitive and
    // "_materials" to MaterialAssets.
    r.AddComponent<MeshRenderer>("MeshRenderer")
        .Field("_mesh", &MeshRenderer::Primitive, &MeshRenderer::SetPrimitive)
        .Field("_materials", &MeshRenderer::MaterialAssets, &MeshRenderer::SetMaterialAssets)
        .Field("_castShadows", &MeshRenderer::CastShadows, &MeshRenderer::SetCastShadows);
    r.AddComponent<Light>("Light")
        .Field("_color", &Light::Color, &Light::SetColor)
        .Field("_intensity", &Light::Intensity, &Light::SetIntensity)
        .Field("_shadowStrength", &Light::ShadowStrength, &Light::SetShadowStrength);
    r.AddComponent<Outline>("Outline")
        .Field("_color", &Outline::Color, &Outline::SetColor)
        .Field("_width", &Outline::Width, &Outline::SetWidth);
    r.AddComponent<Water>("Water")
        .Field("_waterColor", &Water::WaterColor, &Water::SetWaterColor)
        .Field("_shallowColor", &Water::ShallowColor, &Water::SetShallowColor);
    // Plain public data, so members are bound directly and the keys carry no underscore.
    // ParticleEffect below takes the whole record as one field.
    r.AddRecord<ParticleSettings>("ParticleSettings")
        .Field("burst", &ParticleSettings::burst)
        .Field("rate", &ParticleSettings::rate)
        .Field("duration", &ParticleSettings::duration)
        .Field("looping", &ParticleSettings::looping)
        .Field("lifetimeMin", &ParticleSettings::lifetimeMin)
        .Field("lifetimeMax", &ParticleSettings::lifetimeMax)
        .Field("speedMin", &ParticleSettings::speedMin)
        .Field("speedMax", &ParticleSettings::speedMax)
        .Field("spreadAngle", &ParticleSettings::spreadAngle)
        .Field("startRadius", &ParticleSettings::startRadius)
        .Field("startSize", &ParticleSettings::startSize)
        .Field("endSize", &ParticleSettings::endSize)
        .Field("startColor", &ParticleSettings::startColor)
        .Field("endColor", &ParticleSettings::endColor)
        .Field("randomStartColor", &ParticleSettings::randomStartColor)
        .Field("startColorAlt", &ParticleSettings::startColorAlt)
        .Field("gravity", &ParticleSettings::gravity)
        .Field("drag", &ParticleSettings::drag)
        .Field("worldSpace", &ParticleSettings::worldSpace)
        .Field("playOnAwake", &ParticleSettings::playOnAwake)
        .Field("additive", &ParticleSettings::additive)
        .Field("maxParticles", &ParticleSettings::maxParticles);
    using GetSettings = const ParticleSettings& (ParticleEffect::*)() const;
    // The cast selects the const form of Settings, because an overloaded name alone gives the
    // template nothing to deduce from. Loaded settings arrive in a single SetSettings call, not
    // member by member.
    r.AddComponent<ParticleEffect>("ParticleEffect")
        .Field("_settings", static_cast<GetSettings>(&ParticleEffect::Settings), &ParticleEffect::SetSettings)
        .Method("Play", &ParticleEffect::Play);
    SceneLighting::RegisterType(r);
}

namespace {
// Registered at start-up whenever this file is linked in (the render system refers to it).
const bool REGISTERED = [] {
    // Runs as part of a static initialiser, normally before main, so nothing called from here may
    // rely on set-up done in main. The returned value only gives the constant something to hold.
    RegisterRenderTypes();
    return true;
}();
}  // namespace

}  // namespace engine
