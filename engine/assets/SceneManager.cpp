#include "engine/assets/SceneManager.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/SceneLoadQueue.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
/// The build number of a loadable scene name, or -1 (error logged). Only names from the list
/// ever reach a file path.
int Admit(std::string_view name) {
    AssetDatabase& db = AssetDatabase::Current();
    int index = db.GetSceneList().BuildIndexOf(name);
    if (index < 0) {
        Log::Error("scene '" + std::string(name) + "' is not in the scene list; it is not loaded");
        return -1;
    }
    if (!AssetRoot::IsSafeName(name)) {
        Log::Error("scene list entry '" + std::string(name) + "' is not a valid file name; it is not loaded");
        return -1;
    }
    return index;
}

AsyncOperation Failed() {
    auto state = std::make_shared<AsyncOperation::State>();
    state->done = true;
    return AsyncOperation(state);
}
}  // namespace

Scene* SceneManager::LoadScene(std::string_view name, bool additive) {
    int index = Admit(name);
    if (index < 0) return nullptr;
    Engine& engine = Engine::Current();
    if (!additive) {
        SceneLoadQueue& queue = engine.GetSystem<SceneLoadQueue>();
        return engine.InFrame() ? queue.RequestSingleAtFrameEnd(std::string(name), index)
                                : queue.LoadSingle(name, index);
    }
    AssetDatabase& db = AssetDatabase::Current();
    Scene& scene = engine.CreateScene(std::string(name), index);
    scene.SetLoaded(false);
    if (!db.BuildScene(scene, name)) {
        engine.CloseScene(scene);
        return nullptr;
    }
    scene.SetLoaded(true);
    return &scene;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, bool additive) {
    int index = Admit(name);
    if (index < 0) return Failed();
    return Engine::Current().GetSystem<SceneLoadQueue>().RequestLoad(std::string(name), index, additive);
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene& scene) {
    Engine& engine = Engine::Current();
    if (&scene == &engine.DontDestroyOnLoadScene()) {
        Log::Error("the survivors' scene cannot be unloaded");
        return Failed();
    }
    return engine.GetSystem<SceneLoadQueue>().RequestUnload(scene);
}

int SceneManager::SceneCount() {
    Engine& engine = Engine::Current();
    int n = 0;
    for (auto& s : engine.AllScenes())
        if (s.get() != &engine.DontDestroyOnLoadScene()) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) {
    Engine& engine = Engine::Current();
    if (index < 0) return nullptr;
    for (auto& s : engine.AllScenes()) {
        if (s.get() == &engine.DontDestroyOnLoadScene()) continue;
        if (index-- == 0) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    return Engine::Current().FindScene(name);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    Engine& engine = Engine::Current();
    if (&scene == &engine.DontDestroyOnLoadScene()) return false;
    engine.SetActiveScene(scene);
    return true;
}

void SceneManager::MoveObjectToScene(SceneObject& object, Scene& scene) {
    Engine::Current().MoveObjectToScene(object, scene);
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    engine::DontDestroyOnLoad(object);
}

const SceneList& SceneManager::List() {
    return AssetDatabase::Current().GetSceneList();
}

}  // namespace engine
