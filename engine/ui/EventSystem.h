#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class SceneObject;

/// Turns the primary pointer (engine/input) into UI events, in the input step after the input
/// system: the topmost raycast-receiving graphic under it gets enter, down, up, click, exit and
/// drag events, delivered to the first object up its hierarchy that has a handler for each.
/// It follows touch rules: a pointer is over something only while it is down, so enter comes
/// with the press and exit with the release. A click needs the press and the release on the
/// same object and no drag that took the pointer elsewhere.
class EventSystem : public EngineSystem {
  public:
    explicit EventSystem(Engine& engine);

    void OnInput() override;
    /// Right after the input system (-1000), before everything else.
    int Order() const override { return -900; }

    /// Every raycast-receiving graphic of the shown canvases under a screen point, topmost
    /// first (higher canvas sort order first, then later in the hierarchy first). Inactive
    /// objects, disabled graphics, graphics with raycasts off and those under a canvas group
    /// that does not block raycasts are never hit. `out` is cleared first and reused.
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
    /// The same on the current engine.
    static void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out);
    /// Whether anything raycast-receiving is under the point.
    bool IsPointerOverUi(Vec2 screenPoint);

    /// Pixels the pointer must move while down before it is a drag.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float px) { _dragThreshold = px; }
    /// The pointer as the last input step saw it.
    const PointerEventData& Pointer() const { return _data; }

  private:
    void UpdateHover(SceneObject* target);
    void Press();
    void Drag();
    void Release();
    template <class I, class F>
    void Send(SceneObject* object, const char* hook, F&& call);
    template <class I>
    static SceneObject* HandlerUp(SceneObject* from);

    Engine& _engine;
    PointerEventData _data;
    std::vector<RaycastResult> _hits;
    std::vector<Ref<SceneObject>> _enterChain;  // hovered object and its ancestors, bottom first
    std::vector<Ref<SceneObject>> _scratchChain;
    std::vector<Ref<Component>> _scratchTargets;
    float _dragThreshold = 10.0f;
};

}  // namespace engine
