/*
 * Offers static calls that check scene names and pass the work on to the current engine's load
 * queue or asset database. Loads go through Admit first, which turns a name into a build number or
 * refuses it. Single loads and asynchronous requests continue in SceneLoadQueue, while an additive
 * LoadScene is built here at once. The survivors' scene is left out of the count and the
 * positions, and can be neither unloaded nor made active. No state is kept here between calls.
 */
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
/// The build number of a loadable scene name, or -1 (error logged; a refused single load is
/// told to the failure handler too). Only names from the list ever reach a file path.
int Admit(std::string_view name, bool single) {
    Engine& engine = Engine::Current();
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    int index = db.GetSceneList().BuildIndexOf(name);
    // Stays empty when the name is accepted. The list is checked first, so a name that fails both
    // checks is reported as unlisted.
    std::string reason;
    if (index < 0)
        reason = "scene '" + std::string(name) + "' is not in the scene list; it is not loaded";
    else if (!AssetRoot::IsSafeName(name))
        reason = "scene list entry '" + std::string(name) + "' is not a valid file name; it is not loaded";
    if (reason.empty()) return index;
    Log::Error(reason);
    if (single) engine.GetSystem<SceneLoadQueue>().ReportSingleLoadFailure(std::string(name), reason);
    return -1;
}

// An operation that is done from the start, so a caller polling it does not wait for work that was
// never queued.
AsyncOperation Failed() {
    auto state = std::make_shared<AsyncOperation::State>();
    state->done = true;
    return AsyncOperation(state);
}
}  // namespace

void SceneManager::SetSingleLoadFailureHandler(
    std::function<void(const std::string&, const std::string&)> handler) {
    Engine::Current().GetSystem<SceneLoadQueue>().SetSingleLoadFailureHandler(std::move(handler));
}

bool SceneManager::Admits(std::string_view name, bool single) {
    // Build number 0 is a valid scene, so only negative results mean refusal.
    return Admit(name, single) >= 0;
}

Scene* SceneManager::LoadScene(std::string_view name, bool additive) {
    int index = Admit(name, !additive);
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
        // The scene was listed before the build, so a failed build has to take it out again or
        // GetSceneAt would still return it.
        engine.CloseScene(scene);
        return nullptr;
    }
    scene.SetLoaded(true);
    return &scene;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, bool additive) {
    int index = Admit(name, !additive);
    if (index < 0) return Failed();
    return Engine::Current().GetSystem<SceneLoadQueue>().RequestLoad(std::string(name), index, additive);
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene& scene) {
    Engine& engine = Engine::Current();
    // Refused at once, whereas the last remaining scene is refused only when the queued request
    // falls due.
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
    // The index counts down over the scenes that are not skipped. With survivors, A, B and index
    // 1, A lowers it to 0 and B is returned; an index past the end falls through to nullptr.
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
    // New objects go into the active scene; in this one they would outlive single loads.
    if (&scene == &engine.DontDestroyOnLoadScene()) return false;
    engine.SetActiveScene(scene);
    return true;
}

void SceneManager::MoveObjectToScene(SceneObject& object, Scene& scene) {
    Engine::Current().MoveObjectToScene(object, scene);
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    // The qualifier is needed: without it the name would find this member function and call itself
    // forever.
    engine::DontDestroyOnLoad(object);
}

const SceneList& SceneManager::List() {
    return AssetDatabase::Current().GetSceneList();
}

}  // namespace engine
