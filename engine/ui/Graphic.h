#pragma once

#include <cstdint>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;
class Canvas;

/// Base of everything a canvas draws (Image, RawImage, Text): a colour, whether the pointer can
/// hit it, and the quads it makes. One graphic per object; it draws while it is enabled and its
/// object is active, in hierarchy order (later siblings over earlier ones, children over their
/// parent). The quads are made again only when something they show changed.
class Graphic : public Behaviour {
  public:
    Graphic();
    ~Graphic() override;

    Rgba Color() const { return _color; }
    void SetColor(Rgba color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha);
    /// Whether pointer raycasts hit this graphic (a disabled one or a hidden group's never do).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// A colour the drawing multiplies in without changing Color (a button's pressed look).
    Rgba Tint() const { return _tint; }
    void SetTint(Rgba tint);

    /// The object's RectTransform (added when missing).
    RectTransform& Rect() const;
    /// The canvas this graphic is drawn on (the nearest one above it), or nullptr.
    Canvas* GetCanvas() const;
    /// Whether a point in the graphic's own space (origin at its pivot) counts as on it.
    virtual bool HitTest(Vec2 localPoint) const;
    /// Asks for the quads to be made again before the next draw.
    void SetVerticesDirty() { _dirty = true; }
    /// The quads of the last refresh (for tests and tools).
    const UiMesh& LastMesh() const { return _mesh; }
    /// Whether the quads are stale for a reason the canvas cannot see (a font atlas that moved).
    virtual bool MeshOutdated() const { return false; }
    /// The size the content would like (text: its laid-out size); zero when it has no opinion.
    virtual Vec2 PreferredSize(float width) const { return {}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// Writes the quads for the current rectangle (the graphic's own space).
    virtual void BuildMesh(UiMesh& mesh, const engine::Rect& rect) = 0;
    /// Declares the fields every graphic has ("_color", "_raycastTarget").
    template <class T>
    static void AddGraphicFields(TypeBuilder<T>& b) {
        b.Field("_color", &Graphic::Color, &Graphic::SetColor)
            .Field("_raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    }

  private:
    friend class Canvas;

    Rgba _color = Rgba::White();
    bool _raycastTarget = true;
    Rgba _tint = Rgba::White();

    // The mesh and what it was made for.
    UiMesh _mesh;
    bool _dirty = true;
    std::uint64_t _meshVersion = 1;
    std::uint64_t _builtStamp = 0;
    std::uint64_t _builtLayout = 0;
    bool _builtClip = false;
    engine::Rect _builtClipRect;
    mutable Ref<RectTransform> _rect;
    RectTransform* _registeredOn = nullptr;
};

}  // namespace engine
