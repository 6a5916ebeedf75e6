/*
 * Lets a routine wait on the shared state of a scene load or unload and looks the scene up when
 * asked.
 */
#include "engine/assets/AsyncOperation.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Searching by handle instead of keeping a pointer means a closed scene yields nullptr.
Scene* SceneOf(const AsyncOperation::State& state) {
    if (state.sceneHandle == 0 || !Engine::HasCurrent()) return nullptr;
    for (auto& s : Engine::Current().AllScenes())
        if (s->Handle() == state.sceneHandle) return s.get();
    return nullptr;
}
}  // namespace

Scene* AsyncOperation::GetScene() const {
    return SceneOf(*_state);
}

AsyncOperation::Awaiter AsyncOperation::operator co_await() const {
    Awaiter a;
    a.kind = WaitKind::Until;
    a.state = _state;
    // The predicate holds the state itself, so the AsyncOperation may go away during the wait.
    a.predicate = [state = _state] { return state->done; };
    return a;
}

Scene* AsyncOperation::Awaiter::await_resume() const {
    return state->done && state->succeeded ? SceneOf(*state) : nullptr;
}

}  // namespace engine
