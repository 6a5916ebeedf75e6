#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class NavMeshSurface;
class SceneObject;
class TypeRegistry;

/// Shows a navigation mesh surface's mesh as a translucent sheet just above the ground, for
/// pictures and level checks. Off until enabled (it is made disabled); while enabled it keeps a
/// child object "NavMesh (debug)" with a mesh renderer of the surface's triangles, remade after
/// every build.
class NavMeshDebugView : public Behaviour {
  public:
    NavMeshDebugView();
    ~NavMeshDebugView() override;

    /// The surface shown; the one on this object when none is set.
    NavMeshSurface* Surface() const;
    void SetSurface(NavMeshSurface* surface) { _surface = Ref<NavMeshSurface>(surface); }
    /// The sheet's colour; its alpha is how much of the ground shows through.
    Rgba Color() const { return _color; }
    void SetColor(Rgba color);
    /// The renderer drawing the sheet, made when first enabled (null before).
    MeshRenderer* Renderer() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    void Refresh();

    Ref<NavMeshSurface> _surface;
    Rgba _color{0.1f, 0.55f, 1.0f, 0.45f};
    Ref<SceneObject> _sheet;
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    std::uint64_t _shownVersion = ~0ull;
};

}  // namespace engine
