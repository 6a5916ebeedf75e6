#pragma once

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

/// Base of the controls (Button, Toggle): whether it takes the pointer, and how it looks while
/// pressed or switched off. The look tints the target graphic (the graphic on the same object
/// unless set) and can squeeze the object while it is held. It is interactable when its own
/// flag and every canvas group above it allow it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Its own flag, the canvas groups above it, and whether it is live.
    bool IsInteractable() const;
    /// Whether the pointer is down on it and still over it.
    bool IsPressed() const { return _down && _over; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Rgba NormalColor() const { return _normalColor; }
    void SetNormalColor(Rgba c) { _normalColor = c; }
    Rgba PressedColor() const { return _pressedColor; }
    void SetPressedColor(Rgba c) { _pressedColor = c; }
    Rgba DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(Rgba c) { _disabledColor = c; }
    /// Scale of the object while it is held (1: none).
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float s) { _pressedScale = s; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  protected:
    /// Declares the fields every control has.
    template <class T, class B>
    static void AddSelectableFields(B& b) {
        b.Field("_interactable", &Selectable::Interactable, &Selectable::SetInteractable)
            .Field("_targetGraphic", &T::_targetGraphic)
            .Field("_normalColor", &T::_normalColor)
            .Field("_pressedColor", &T::_pressedColor)
            .Field("_disabledColor", &T::_disabledColor)
            .Field("_pressedScale", &T::_pressedScale);
    }
    void RefreshLook();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Rgba _normalColor = Rgba::White();
    Rgba _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Rgba _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float _pressedScale = 1.0f;

  private:
    bool _down = false;
    bool _over = false;
    bool _squeezed = false;
    Vec3 _restScale{1, 1, 1};
    bool _lastInteractable = true;
};

}  // namespace engine
