#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "game/core/EventChannel.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

namespace game {

/// The in-game event bus: a game channel and an input channel. Components subscribe on
/// creation and dispose on destruction; Trigger calls every subscriber of the value's channel
/// synchronously, in subscription order, depth first when listeners trigger further events.
class InGameEvents {
  public:
    /// The game channel's type.
    using GameEvents = EventChannel<GameEventType>;
    /// The input channel's type.
    using InputEvents = EventChannel<InputEventType>;

    /// Appends the listener to each channel whose listener interface it implements (both, one
    /// or none). Subscribing twice means being called twice.
    template <class L>
    static void Subscribe(L* listener) {
        if (!listener) return;
        const engine::Component* component = As<const engine::Component>(listener);
        if (auto* g = As<IEventSubscribable<GameEventType>>(listener)) GameChannel().Add(g, component);
        if (auto* i = As<IEventSubscribable<InputEventType>>(listener)) InputChannel().Add(i, component);
    }

    /// Removes every entry of the listener from the channels it implements.
    template <class L>
    static void Dispose(L* listener) {
        if (!listener) return;
        if (auto* g = As<IEventSubscribable<GameEventType>>(listener)) GameChannel().Remove(g);
        if (auto* i = As<IEventSubscribable<InputEventType>>(listener)) InputChannel().Remove(i);
    }

    /// Dispatches a GameEventType on the game channel, an InputEventType on the input channel;
    /// a value of any other type is ignored.
    template <class E>
    static void Trigger(E value) {
        if constexpr (std::is_same_v<E, GameEventType>) {
            if (Tracer()) Tracer()(value);
            GameChannel().Dispatch(value);
        } else if constexpr (std::is_same_v<E, InputEventType>) {
            if (InputTracer()) InputTracer()(value);
            InputChannel().Dispatch(value);
        }
    }

    /// Number of live entries on the channel of E.
    template <class E>
    static std::size_t SubscriberCount() {
        if constexpr (std::is_same_v<E, GameEventType>)
            return GameChannel().Count();
        else
            return InputChannel().Count();
    }

    /// Called with every game event as it is triggered, before its listeners (event tracing).
    static void SetGameEventTracer(std::function<void(GameEventType)> tracer) {
        Tracer() = std::move(tracer);
    }
    /// Called with every input event as it is triggered, before its listeners (event tracing).
    static void SetInputEventTracer(std::function<void(InputEventType)> tracer) {
        InputTracer() = std::move(tracer);
    }

  private:
    static GameEvents& GameChannel();
    static InputEvents& InputChannel();
    static std::function<void(GameEventType)>& Tracer();
    static std::function<void(InputEventType)>& InputTracer();

    template <class I, class L>
    static I* As(L* p) {
        if constexpr (std::is_convertible_v<L*, I*>)
            return p;
        else if constexpr (std::is_polymorphic_v<L>)
            return dynamic_cast<I*>(p);
        else
            return nullptr;
    }
};

}  // namespace game
