#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/RaycastResult.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The dashed circle of the reflect hint: it knows whether the player's finger is on it. A finger
/// that lands on it counts even where other elements are stacked over it (any element hit there
/// with the circle's name matches), and a pressed finger dragged off it still counts until it
/// lifts. The circle's object needs a name no other element at that spot shares.
class ReflectNavDashedCircle : public engine::Behaviour,
                               public IEventSubscribable<InputEventType>,
                               public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler {
  public:
    /// The player's finger is on the circle.
    bool OnFingerOver() const { return _onFingerOver; }
    /// Whether a UI raycast at the point hits an element with the circle's name.
    bool IsPointerOverUIObject(engine::Vec2 screenPosition);

    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnTriggerEvent(InputEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool _onFingerOver = false;
    std::vector<engine::RaycastResult> _results;  // reused by every raycast
};

}  // namespace game
