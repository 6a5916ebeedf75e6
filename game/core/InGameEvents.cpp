/*
 * Holds the event bus's shared state, two channels and two tracers, as function-local statics, and
 * reports exceptions from listeners. The templates in the header reach that state only through
 * these accessors, so every caller in the program works on the same objects.
 */
#include "game/core/InGameEvents.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace game {

namespace detail {
// The error must hold an exception, since rethrowing a null exception_ptr is undefined behaviour.
void ReportListenerFailure(const engine::Component* component, std::exception_ptr error) {
    if (engine::Engine::HasCurrent()) {
        engine::Engine::Current().ReportException(component, "OnTriggerEvent", error);
        return;
    }
    // Without a current engine the error goes straight to the log, and the component is not
    // mentioned. Rethrowing is the way to get at the message inside an exception_ptr.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Only types derived from std::exception carry a what() text; anything else thrown gets
        // the fixed message below.
        engine::Log::Exception(std::string("OnTriggerEvent: ") + e.what(), {});
    } catch (...) {
        engine::Log::Exception("OnTriggerEvent: unknown exception", {});
    }
}
}  // namespace detail

// The channels live from first use to the end of the program, across scene loads and engines.
InGameEvents::GameEvents& InGameEvents::GameChannel() {
    static GameEvents _gameEventSubscriber;
    return _gameEventSubscriber;
}

InGameEvents::InputEvents& InGameEvents::InputChannel() {
    static InputEvents _inputEventSubscriber;
    return _inputEventSubscriber;
}

// Returned by reference so that SetGameEventTracer can assign through it. It starts empty, which
// is why Trigger tests it before calling; assigning an empty function turns tracing off again.
std::function<void(GameEventType)>& InGameEvents::Tracer() {
    static std::function<void(GameEventType)> tracer;
    return tracer;
}

std::function<void(InputEventType)>& InGameEvents::InputTracer() {
    static std::function<void(InputEventType)> tracer;
    return tracer;
}

}  // namespace game
