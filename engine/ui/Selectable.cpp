/*
 * Keeps a control's tint and pressed scale in line with its state. Pointer and enable events
 * update the flags and then call RefreshLook, which works out the whole look afresh, so it can be
 * called at any time and repeatedly. LateUpdate catches changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetSceneObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // Clears the tint from the outgoing graphic while TargetGraphic still finds it; afterwards
    // nothing here would reset it.
    if (Graphic* old = TargetGraphic()) old->SetTint(Rgba::White());
    _targetGraphic = Ref<Graphic>(g);
    RefreshLook();
}

void Selectable::RefreshLook() {
    const bool interactable = IsInteractable();
    _lastInteractable = interactable;
    if (Graphic* g = TargetGraphic())
        g->SetTint(!interactable ? _disabledColor : IsPressed() ? _pressedColor : _normalColor);
    const bool squeeze = interactable && IsPressed() && _pressedScale != 1.0f;
    Transform& t = GetTransform();
    // The rest scale is taken only on entering the squeeze. Taking it again while squeezed would
    // compound: a pressed scale of 0.9 would become 0.81.
    if (squeeze && !_squeezed) {
        _restScale = t.LocalScale();
        t.SetLocalScale(_restScale * _pressedScale);
        _squeezed = true;
    } else if (!squeeze && _squeezed) {
        t.SetLocalScale(_restScale);
        _squeezed = false;
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _down = true;
    _over = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _down = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _over = true;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _over = false;
    RefreshLook();
}

void Selectable::OnEnable() {
    RefreshLook();
}

void Selectable::OnDisable() {
    // Forgets the pointer, so that a control disabled during a press does not come back pressed.
    _down = _over = false;
    RefreshLook();
}

void Selectable::LateUpdate() {
    // A canvas group above may have been switched since the last look.
    if (IsInteractable() != _lastInteractable) RefreshLook();
}

}  // namespace engine
