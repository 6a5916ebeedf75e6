#pragma once

#include <functional>
#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TypeRegistry;

/// A control that does something when clicked: the calls authored in `_onClick` (registered
/// methods by name, checked when the file loads) and the listeners added in code, in that
/// order. Each runs inside the failure boundary, so one that throws does not stop the others.
/// A click that lands while it is not interactable does nothing.
class Button : public Selectable, public IPointerClickHandler {
  public:
    /// The authored calls.
    const std::vector<ComponentCall>& OnClickCalls() const { return _onClick; }
    void SetOnClickCalls(std::vector<ComponentCall> calls) { _onClick = std::move(calls); }
    /// Adds a listener run on every click.
    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }

    /// Clicks it from code (as the pointer would; nothing when not interactable).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;

    static void RegisterType(TypeRegistry& registry);

  private:
    std::vector<ComponentCall> _onClick;
    std::vector<std::function<void()>> _listeners;
};

}  // namespace engine
