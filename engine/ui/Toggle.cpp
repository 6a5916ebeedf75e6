/*
 * Keeps a boolean and the visibility of a graphic in step, and tells the authored calls, then the
 * code listeners, when a click or SetIsOn changes it.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Value.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Toggle::ShowState() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

// Used for authored data: it applies the state without notifying anyone.
void Toggle::SetIsOnField(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    _graphic = Ref<Graphic>(g);
    ShowState();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    ShowState();
    if (!notify) return;
    Engine& engine = Engine::Current();
    const Value state = Value::FromBool(on);
    // Walking a copy keeps the loop valid if a call replaces the list.
    const std::vector<ComponentCall> calls = _onValueChanged;
    for (const ComponentCall& call : calls)
        engine.Guard(call.Target().Get() ? call.Target().Get() : this, "OnValueChanged",
                     [&] { call.Invoke(state); });
    // Copied after the authored calls have run, so listeners they add are told too.
    const std::vector<std::function<void(bool)>> listeners = _listeners;
    for (const auto& listener : listeners)
        engine.Guard(this, "OnValueChanged", [&] { listener(on); });
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // `_graphic` is registered as a plain field, so loading it does not show the state; this does.
    ShowState();
}

void Toggle::RegisterType(TypeRegistry& r) {
    auto b = r.AddComponent<Toggle>("Toggle").Requires<RectTransform>();
    AddSelectableFields<Toggle>(b);
    b.Field("_isOn", &Toggle::IsOn, &Toggle::SetIsOnField)
        .Field("_graphic", &Toggle::_graphic)
        .Field("_onValueChanged", &Toggle::OnValueChangedCalls, &Toggle::SetOnValueChangedCalls);
}
CATCHBACK_REGISTER_TYPE(Toggle);

}  // namespace engine
