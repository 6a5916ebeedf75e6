/*
 * Turns pointer input into enter, exit, down, up, click and drag calls on scene objects. OnInput
 * raycasts the canvases, stores the topmost hit in _data, then runs UpdateHover with Press or
 * Drag, and finally Release when the pointer goes up. Those steps share _data, so the pointerPress
 * and pointerDrag chosen at the press decide who hears the later events. Objects are held as Ref
 * and resolved again after handlers have run, since a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : _engine(engine) {
    _hits.reserve(16);
    _enterChain.reserve(16);
    _scratchChain.reserve(16);
    _scratchTargets.reserve(8);
}

void EventSystem::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    Engine::Current().GetSystem<EventSystem>().RaycastAll(screenPoint, out);
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    UiSystem* ui = _engine.FindSystem<UiSystem>();
    if (!ui) return;
    // The depth runs on across canvases: two hits on the top canvas get 0 and 1, and the first hit
    // on the next canvas gets 2.
    int depth = 0;
    for (Canvas* canvas : ui->CanvasesTopFirst()) {
        canvas->RefreshLayout();
        Vec3 origin, direction;
        if (!canvas->ScreenRay(screenPoint, origin, direction)) continue;
        const auto& items = canvas->Items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->blocksRaycasts || !it->graphic->RaycastTarget()) continue;
            if (!canvas->HitTest(*it, origin, direction)) continue;
            RaycastResult r;
            r.object = Ref<SceneObject>(&it->graphic->GetSceneObject());
            r.graphic = Ref<Graphic>(it->graphic);
            r.canvas = Ref<Canvas>(canvas);
            r.screenPosition = screenPoint;
            r.depth = depth++;
            out.push_back(std::move(r));
        }
    }
}

bool EventSystem::IsPointerOverUi(Vec2 screenPoint) {
    RaycastAll(screenPoint, _hits);
    return !_hits.empty();
}

// Climbs from the object through its parents and returns the first that has an active, enabled
// component implementing I, or null. The search is per interface, so one hit can lead to different
// objects for press and drag.
template <class I>
SceneObject* EventSystem::HandlerUp(SceneObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& o = t->GetSceneObject();
        for (const auto& c : o.Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return &o;
    }
    return nullptr;
}

template <class I, class F>
void EventSystem::Send(SceneObject* object, const char* hook, F&& call) {
    if (!object || !object->IsAlive()) return;
    // The handlers are taken first: one of them may add or destroy components.
    _scratchTargets.clear();
    for (const auto& c : object->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) _scratchTargets.emplace_back(c.get());
    for (std::size_t i = 0; i < _scratchTargets.size(); ++i) {
        Component* c = _scratchTargets[i].Get();
        // An earlier handler in this loop may have destroyed or disabled this one, so it is
        // checked again before its call.
        if (!c || !c->IsActiveAndEnabled()) continue;
        _engine.Guard(c, hook, [&] { call(*dynamic_cast<I*>(c)); });
    }
    _scratchTargets.clear();
}

void EventSystem::UpdateHover(SceneObject* target) {
    SceneObject* current = _enterChain.empty() ? nullptr : _enterChain.front().Get();
    // Comparing pointers alone is not enough: if the hovered object has gone, current is null
    // while the chain still holds its ancestors, and a null target must still send them their
    // exits.
    if (current == target && _enterChain.empty() == (target == nullptr)) return;
    // The new chain: the target and its ancestors. The old one is kept aside while the events
    // go out, since a handler may move or destroy things.
    _scratchChain.clear();
    for (Transform* t = target ? &target->GetTransform() : nullptr; t; t = t->Parent())
        _scratchChain.emplace_back(&t->GetSceneObject());
    std::swap(_enterChain, _scratchChain);  // _enterChain: new, _scratchChain: old
    // Moving from a button to an icon in the same panel sends an exit to the button and an enter
    // to the icon; the panel and its ancestors are in both chains and hear nothing.
    auto contains = [](const std::vector<Ref<SceneObject>>& chain, SceneObject* o) {
        for (auto& r : chain)
            if (r.Get() == o) return true;
        return false;
    };
    _data.pointerEnter = Ref<SceneObject>(target);
    // Exits, then enters, each from the bottom up to (not including) the common ancestor.
    for (auto& r : _scratchChain)
        if (SceneObject* o = r.Get(); o && !contains(_enterChain, o))
            Send<IPointerExitHandler>(o, "OnPointerExit",
                                      [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    for (auto& r : _enterChain)
        if (SceneObject* o = r.Get(); o && !contains(_scratchChain, o))
            Send<IPointerEnterHandler>(o, "OnPointerEnter",
                                       [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
    _scratchChain.clear();
}

void EventSystem::Press() {
    _data.pressPosition = _data.position;
    _data.pressRaycast = _data.currentRaycast;
    _data.dragging = false;
    SceneObject* hit = _data.currentRaycast.object.Get();
    SceneObject* down = HandlerUp<IPointerDownHandler>(hit);
    // An object that handles only clicks still counts as pressed, which Release needs to match it
    // with the click target.
    SceneObject* press = down ? down : HandlerUp<IPointerClickHandler>(hit);
    _data.pointerPress = Ref<SceneObject>(press);
    _data.pointerDrag = Ref<SceneObject>(HandlerUp<IDragHandler>(hit));
    if (down)
        Send<IPointerDownHandler>(down, "OnPointerDown",
                                  [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
}

void EventSystem::Drag() {
    SceneObject* drag = _data.pointerDrag.Get();
    if (!drag) return;
    // The distance is taken from the press position, so slow movement adds up. With the default
    // threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
    if (!_data.dragging && (_data.position - _data.pressPosition).Magnitude() >= _dragThreshold) {
        _data.dragging = true;
        Send<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        // The drag takes the pointer over: what it pressed is let go and will not click.
        if (SceneObject* press = _data.pointerPress.Get(); press && press != drag) {
            Send<IPointerUpHandler>(press, "OnPointerUp",
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            // Emptying pointerPress keeps Release from sending a second up and a click. An object
            // that is both pressed and dragged skips this branch and can still be clicked.
            _data.pointerPress = Ref<SceneObject>();
        }
    }
    if (_data.dragging && _data.delta.SqrMagnitude() > 0.0f)
        Send<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Release() {
    SceneObject* press = _data.pointerPress.Get();
    if (press)
        Send<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    SceneObject* clickTarget = HandlerUp<IPointerClickHandler>(_data.currentRaycast.object.Get());
    // Read again because the up handler may have destroyed the object. A click also needs the
    // pressed object to be the nearest click handler above the release point.
    press = _data.pointerPress.Get();
    if (press && press == clickTarget)
        Send<IPointerClickHandler>(press, "OnPointerClick",
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    if (_data.dragging)
        if (SceneObject* drag = _data.pointerDrag.Get())
            Send<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    _data.pointerPress = Ref<SceneObject>();
    _data.pointerDrag = Ref<SceneObject>();
    _data.dragging = false;
}

void EventSystem::OnInput() {
    InputSystem& input = _engine.GetSystem<InputSystem>();
    const bool began = input.PointerBegan(), ended = input.PointerEnded(), pressed = input.PointerPressed();
    const bool active =
        began || ended || pressed || !_enterChain.empty() || _data.pointerPress || _data.pointerDrag;
    if (!active) return;  // nothing to tell anyone: no raycast while the pointer is up
    _data.position = input.PointerPosition();
    _data.delta = input.PointerDelta();
    RaycastAll(_data.position, _hits);
    // Copied out of _hits before any handler runs, because IsPointerOverUi refills that vector.
    _data.currentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
    SceneObject* over = _data.currentRaycast.object.Get();

    if (began) {
        _data.pressed = true;
        UpdateHover(over);
        Press();
    } else if (_data.pressed) {
        UpdateHover(over);
        Drag();
    }
    // The first test also catches a tap that begins and ends in one step, which has just gone
    // through Press. The second closes a press whose end was not reported.
    if (ended || (!pressed && _data.pressed)) {
        _data.pressed = false;
        Release();
        // Hover is cleared last, so exits follow the up, click and end-drag events.
        UpdateHover(nullptr);
    }
}

}  // namespace engine
