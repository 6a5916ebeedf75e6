#pragma once

#include <functional>
#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TypeRegistry;
class Graphic;

/// A switch: a click flips `_isOn`, shows or hides its `_graphic` (the check mark) and passes
/// the new state to the calls authored in `_onValueChanged` (methods taking a bool, or with a
/// fixed argument) and to the listeners added in code.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool IsOn() const { return _isOn; }
    /// Sets the state; with `notify` the calls and listeners hear of a change.
    void SetIsOn(bool on, bool notify = true);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* g);

    const std::vector<ComponentCall>& OnValueChangedCalls() const { return _onValueChanged; }
    void SetOnValueChangedCalls(std::vector<ComponentCall> calls) { _onValueChanged = std::move(calls); }
    void AddListener(std::function<void(bool)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    void ShowState();
    void SetIsOnField(bool on);

    bool _isOn = false;
    Ref<Graphic> _graphic;
    std::vector<ComponentCall> _onValueChanged;
    std::vector<std::function<void(bool)>> _listeners;
};

}  // namespace engine
