/*
 * Turns a pointer click or a direct Press into the button's authored calls, followed by its code
 * listeners. Both paths go through Press, where the interactable check is made once, before the
 * first call.
 */
#include "engine/ui/Button.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    Engine& engine = Engine::Current();
    // Copies: a call may add listeners or set other calls.
    const std::vector<ComponentCall> calls = _onClick;
    for (const ComponentCall& call : calls)
        engine.Guard(call.Target().Get() ? call.Target().Get() : this, "OnClick", [&] { call.Invoke(); });
    // Copied after the authored calls have run, so a listener that one of them adds already runs
    // in this click.
    const std::vector<std::function<void()>> listeners = _listeners;
    for (const auto& listener : listeners)
        engine.Guard(this, "OnClick", [&] { listener(); });
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::RegisterType(TypeRegistry& r) {
    auto b = r.AddComponent<Button>("Button").Requires<RectTransform>();
    AddSelectableFields<Button>(b);
    b.Field("_onClick", &Button::OnClickCalls, &Button::SetOnClickCalls);
}
CATCHBACK_REGISTER_TYPE(Button);

}  // namespace engine
