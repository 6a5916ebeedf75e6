/*
 * Ties a drawable component to the RectTransform of its object and tracks when its quads are
 * stale. Enabling claims the transform's single graphic slot and disabling or destruction frees
 * it. Setters mark the mesh dirty only when the value really changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() = default;

Graphic::~Graphic() {
    if (RectTransform* r = _rect.Get(); r && _registeredOn == r && r->_graphic == this) r->_graphic = nullptr;
}

RectTransform& Graphic::Rect() const {
    if (RectTransform* r = _rect.Get()) return *r;
    RectTransform& r = RectTransform::Of(GetSceneObject());
    _rect = Ref<RectTransform>(&r);
    return r;
}

void Graphic::Awake() {
    Rect();
}

void Graphic::OnEnable() {
    RectTransform& r = Rect();
    // The first graphic keeps the slot. The refused one stays enabled but unregistered, and it
    // must be enabled again to claim the slot once it is free.
    if (r._graphic && r._graphic != this) {
        Log::Error("'" + Name() + "' already has a graphic (" + std::string(r._graphic->TypeName()) +
                   "); the " + std::string(TypeName()) + " is not drawn");
        return;
    }
    r._graphic = this;
    _registeredOn = &r;
    _dirty = true;
}

void Graphic::OnDisable() {
    // The owner check keeps a refused graphic from clearing the slot of the one that is drawn.
    if (RectTransform* r = _rect.Get(); r && r->_graphic == this) r->_graphic = nullptr;
    _registeredOn = nullptr;
}

void Graphic::SetColor(Rgba color) {
    if (color == _color) return;
    _color = color;
    _dirty = true;
}

void Graphic::SetAlpha(float alpha) {
    SetColor(_color.WithAlpha(alpha));
}

void Graphic::SetTint(Rgba tint) {
    if (tint == _tint) return;
    _tint = tint;
    _dirty = true;
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::HitTest(Vec2 p) const {
    return Rect().GetRect().Contains(p);
}

}  // namespace engine
