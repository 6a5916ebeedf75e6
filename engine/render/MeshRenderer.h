#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;
class MaterialAsset;

/// Draws a mesh at its object's transform with one material per sub-mesh (the last material
/// repeats when there are fewer). Drawn while enabled and active, by cameras whose culling mask
/// has the object's layer.
class MeshRenderer : public Behaviour {
  public:
    MeshRenderer();
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    /// Uses a built-in mesh.
    void SetMesh(PrimitiveType type) {
        _mesh = Mesh::Primitive(type);
        _primitive = type;
    }
    /// The built-in mesh last chosen (data files set the mesh this way).
    PrimitiveType Primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveType type) { SetMesh(type); }

    /// The first material, shared with whoever else uses it (may be null).
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of the first material, made on first call; changing it affects
    /// no other renderer.
    Material& GetMaterial();
    /// All material slots.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The authored materials, one per slot (data files set these; each asset's material is shared).
    const std::vector<std::shared_ptr<const MaterialAsset>>& MaterialAssets() const {
        return _materialAssets;
    }
    void SetMaterialAssets(std::vector<std::shared_ptr<const MaterialAsset>> assets);

    /// Whether the object throws a shadow from the scene's light (where its material is lit and
    /// opaque). Effects and markers turn it off.
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    /// A sphere around the mesh in world space (for culling); radius 0 without a mesh.
    void WorldBounds(Vec3& centre, float& radius) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<std::shared_ptr<const MaterialAsset>> _materialAssets;
    PrimitiveType _primitive = PrimitiveType::Cube;
    bool _instanced = false;
    bool _castShadows = true;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
