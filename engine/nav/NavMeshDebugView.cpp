/*
 * Draws a navigation mesh by copying its triangles into the mesh of a child object with an unlit,
 * transparent material. Enabling makes the child if there is none and shows it, disabling only
 * hides it, and destroying this component destroys it too. Refresh runs on enabling and in each
 * LateUpdate, but rebuilds the copy only when the surface's data version differs from the one last
 * shown.
 */
#include "engine/nav/NavMeshDebugView.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mat4.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The sheet floats this far over the mesh, which itself lies within half a voxel of the ground,
// so the ground does not hide it.
constexpr float LIFT = 0.05f;

}  // namespace

NavMeshDebugView::NavMeshDebugView() {
    SetEnabled(false);
}

NavMeshDebugView::~NavMeshDebugView() = default;

NavMeshSurface* NavMeshDebugView::Surface() const {
    if (NavMeshSurface* s = _surface.Get()) return s;
    return GetComponent<NavMeshSurface>();
}

void NavMeshDebugView::SetColor(Rgba color) {
    _color = color;
    // There is no material before the first enable; the stored colour is then handed to it when it
    // is made.
    if (_material) _material->SetColor(color);
}

MeshRenderer* NavMeshDebugView::Renderer() const {
    SceneObject* sheet = _sheet.Get();
    return sheet ? sheet->GetComponent<MeshRenderer>() : nullptr;
}

void NavMeshDebugView::OnEnable() {
    if (!_sheet.Get()) {
        SceneObject& sheet = SceneObject::Create("NavMesh (debug)", &GetSceneObject().GetScene());
        sheet.GetTransform().SetParent(&GetTransform(), false);
        sheet.SetLayer(GetSceneObject().Layer());
        _mesh = std::make_shared<Mesh>();
        _material = std::make_shared<Material>(ShaderKind::Unlit, _color);
        _material->SetTransparent(true);
        MeshRenderer& renderer = sheet.AddComponent<MeshRenderer>();
        renderer.SetMesh(_mesh);
        renderer.SetSharedMaterial(_material);
        _sheet = Ref<SceneObject>(sheet);
    }
    _sheet->SetActive(true);
    // Forgets the version shown, so Refresh rebuilds even if the surface has not changed. The
    // vertices depend on where the sheet stood when they were made, and it may have moved while
    // hidden.
    _shownVersion = ~0ull;
    Refresh();
}

void NavMeshDebugView::OnDisable() {
    if (SceneObject* sheet = _sheet.Get()) sheet->SetActive(false);
}

void NavMeshDebugView::OnDestroy() {
    if (SceneObject* sheet = _sheet.Get()) Engine::Current().Destroy(*sheet);
}

void NavMeshDebugView::LateUpdate() {
    Refresh();
}

void NavMeshDebugView::Refresh() {
    const NavMeshSurface* surface = Surface();
    SceneObject* sheet = _sheet.Get();
    if (!sheet || !_mesh) return;
    // Having no surface counts as version 0; the rebuild then leaves the sheet's mesh empty.
    const std::uint64_t version = surface ? surface->DataVersion() : 0;
    if (version == _shownVersion) return;
    _shownVersion = version;

    // The triangles are in world space; the sheet's object may sit anywhere under this one.
    const Mat4 toSheet = sheet->GetTransform().WorldToLocalMatrix();
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    if (surface) {
        const auto& triangles = surface->Triangles();
        vertices.reserve(triangles.size());
        indices.reserve(triangles.size());
        for (const Vec3& p : triangles) {
            // Corners are not shared, so the indices simply run 0, 1, 2 and on. The index is taken
            // before the push, while the size is still this vertex's position.
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back({toSheet.MultiplyPoint(p + Vec3(0, LIFT, 0)), Vec3::Up(), {0, 0}});
        }
    }
    _mesh->SetGeometry(std::move(vertices), std::move(indices));
}

void NavMeshDebugView::RegisterType(TypeRegistry& registry) {
    // The colour is registered through its setter, so a loaded or edited value also reaches an
    // existing material.
    registry.AddComponent<NavMeshDebugView>("NavMeshDebugView")
        .Field("_surface", &NavMeshDebugView::_surface)
        .Field("_color", &NavMeshDebugView::Color, &NavMeshDebugView::SetColor);
}

CATCHBACK_REGISTER_TYPE(NavMeshDebugView);

}  // namespace engine
