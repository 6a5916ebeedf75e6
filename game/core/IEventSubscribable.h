#pragma once

namespace game {

/// A listener of one event channel; T is GameEventType or InputEventType. A component that
/// listens to both channels implements both and gets one OnTriggerEvent per enumeration.
template <class T>
class IEventSubscribable {
  public:
    virtual ~IEventSubscribable() = default;
    /// Called for every event of the channel; ignore the codes you do not handle.
    virtual void OnTriggerEvent(T eventType) = 0;
};

}  // namespace game
