/*
 * Connects a component to its scene object and its engine. Name, tag and transform are read
 * through the object; routines and named calls go to the engine with the component passed along as
 * owner. Those calls use both pointers unchecked, so the component must be attached first.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeindex>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
const std::string& Component::Name() const {
    return _object->Name();
}
bool Component::CompareTag(std::string_view tag) const {
    return _object->CompareTag(tag);
}

std::string_view Component::TypeName() const {
    static std::map<std::type_index, std::string> names;
    // Demangling runs once per class. Map nodes do not move and no entry is erased, so the
    // returned view stays valid.
    auto [it, inserted] = names.try_emplace(std::type_index(typeid(*this)));
    if (inserted) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        std::string name = (status == 0 && demangled) ? demangled : typeid(*this).name();
        std::free(demangled);
        // Logs and data files use the bare class name.
        if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
        it->second = std::move(name);
    }
    return it->second;
}

void Component::RefreshLiveState() {
    // The engine pointer starts null; until it is set, a changed flag is only stored.
    if (_engine) _engine->RefreshLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return _engine->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    // Only a routine this component owns is stopped, yet the handle is emptied either way. The
    // loop ends right after the stop because the list may have changed.
    for (RoutineTask* t : _routines)
        if (t->id == handle.id) {
            _engine->StopRoutine(handle.id);
            break;
        }
    handle = {};
}

void Component::StopAllRoutines() {
    _engine->StopAllRoutines(*this);
}

// Both parameters are taken by value so that they live in the coroutine frame; references would
// dangle once ExecWithDelay returns.
static Routine DelayedCall(double delay, std::function<void()> action) {
    co_await WaitForSeconds(delay);
    action();
}

RoutineHandle Component::ExecWithDelay(float delay, std::function<void()> action) {
    return StartRoutine(DelayedCall(delay, std::move(action)));
}

void Component::Invoke(std::string name, float delay, std::function<void()> action) {
    _engine->Invoke(*this, std::move(name), delay, std::move(action));
}
void Component::CancelInvoke(std::string_view name) {
    _engine->CancelInvoke(*this, name, false);
}
void Component::CancelInvoke() {
    _engine->CancelInvoke(*this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
    return _engine->IsInvoking(*this, name);
}

bool RoutineHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().IsRoutineRunning(id);
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the refresh, since EnabledFlag reads it.
    _enabled = enabled;
    RefreshLiveState();
}

}  // namespace engine
