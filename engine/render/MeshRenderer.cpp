/*
 * Holds a mesh and its materials and registers itself with the engine's RenderSystem while
 * enabled. The system keeps a plain pointer, so both OnDisable and the destructor take it back.
 * Materials sit in slots, and slot 0 may be swapped for a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MaterialAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;

MeshRenderer::~MeshRenderer() {
    if (_system) _system->Remove(*this);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials[0] = std::move(material);
    _instanced = false;
}

// An absent or null first slot is filled with a fresh material, then cloned once; _instanced stops
// later calls from cloning again, and the material setters clear it.
Material& MeshRenderer::GetMaterial() {
    if (_materials.empty() || !_materials[0]) SetSharedMaterial(std::make_shared<Material>());
    if (!_instanced) {
        _materials[0] = _materials[0]->Clone();
        _instanced = true;
    }
    return *_materials[0];
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced = false;
}

void MeshRenderer::SetMaterialAssets(std::vector<std::shared_ptr<const MaterialAsset>> assets) {
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(assets.size());
    for (const auto& a : assets)
        materials.push_back(a ? a->Get() : nullptr);
    SetSharedMaterials(std::move(materials));
    _materialAssets = std::move(assets);
}

void MeshRenderer::WorldBounds(Vec3& centre, float& radius) const {
    const Transform& t = GetTransform();
    if (!_mesh) {
        centre = t.Position();
        radius = 0.0f;
        return;
    }
    Vec3 s = t.LossyScale();
    float scale = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    centre = t.TransformPoint((_mesh->BoundsMin() + _mesh->BoundsMax()) * 0.5f);
    // Half the box diagonal times the largest absolute axis scale: a unit cube scaled (1, -3, 2)
    // gets 0.866 * 3 = 2.6, enough in any rotation.
    radius = (_mesh->BoundsMax() - _mesh->BoundsMin()).Magnitude() * 0.5f * scale;
}

void MeshRenderer::OnEnable() {
    _system = &Engine::Current().GetSystem<RenderSystem>();
    _system->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace engine
