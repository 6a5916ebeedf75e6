/*
 * Carries scene loads and unloads from request to finished state. Asynchronous requests wait in
 * _pending until OnAfterUpdate hands those of earlier frames to Finish; a single load asked for
 * during a frame waits in _frameEndLoad until OnEndOfFrame. Single loads of both kinds end in
 * LoadSingle, which builds the new scene and closes the others. A waiting request holds its
 * scene's handle, not a pointer, and looks the scene up when due, since it may have been closed
 * meanwhile.
 */
#include "engine/assets/SceneLoadQueue.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene* SceneLoadQueue::FindSceneByHandle(std::uint64_t handle) const {
    for (auto& s : _engine.AllScenes())
        if (s->Handle() == handle) return s.get();
    return nullptr;
}

void SceneLoadQueue::CloseAllExcept(Scene& keep) {
    // Collected first, so that no scene is closed while the engine's list is being walked.
    std::vector<Scene*> close;
    for (auto& s : _engine.AllScenes())
        if (s.get() != &keep && s.get() != &_engine.DontDestroyOnLoadScene()) close.push_back(s.get());
    for (Scene* s : close)
        _engine.CloseScene(*s);
}

Scene* SceneLoadQueue::LoadSingle(std::string_view name, int buildIndex, Scene* into) {
    Scene& scene = into ? *into : _engine.CreateScene(std::string(name), buildIndex);
    // Taken before the build, because hooks run by it may close the scene; the lookup by handle
    // then gives nullptr instead of a dangling pointer.
    std::uint64_t handle = scene.Handle();
    scene.SetLoaded(false);
    // The old scenes go before the new one wakes, so nothing new sees what is being torn down.
    AssetDatabase& db = _engine.GetSystem<AssetDatabase>();
    // The callback makes the new scene active before closing the rest, so the active scene is not
    // among those being closed.
    bool built = db.BuildScene(scene, name, true, [&] {
        _engine.SetActiveScene(scene);
        CloseAllExcept(scene);
    });
    if (!built) {
        // A scene passed in stays for the caller to deal with: OnEndOfFrame closes it, Finish
        // leaves it listed.
        if (!into) _engine.CloseScene(scene);
        ReportSingleLoadFailure(std::string(name), db.LastFault());
        return nullptr;
    }
    Scene* s = FindSceneByHandle(handle);
    if (s) s->SetLoaded(true);
    return s;
}

Scene* SceneLoadQueue::RequestSingleAtFrameEnd(std::string name, int buildIndex) {
    if (_frameEndLoad) {
        // Two taps, or two buttons, in one frame: the first stands, so nothing loads twice.
        Log::Warning("scene '" + name + "' is not loaded: a single load of '" + _frameEndLoad->name +
                     "' is already due at the end of this frame");
        return nullptr;
    }
    Scene& scene = _engine.CreateScene(name, buildIndex);
    scene.SetLoaded(false);
    _frameEndLoad = FrameEndLoad{std::move(name), scene.Handle()};
    return &scene;
}

void SceneLoadQueue::OnEndOfFrame() {
    if (!_frameEndLoad) return;
    // Taken out first: a single load asked for while this one builds waits for the next frame.
    const FrameEndLoad load = std::move(*_frameEndLoad);
    _frameEndLoad.reset();
    Scene* scene = FindSceneByHandle(load.sceneHandle);
    if (!scene) {
        Log::Warning("the single load of '" + load.name + "' is dropped: its scene was unloaded first");
        return;
    }
    if (LoadSingle(load.name, scene->BuildIndex(), scene)) return;
    // LoadSingle leaves the scene it was given listed when the build fails, so it is removed here.
    // Hooks may already have closed it, hence the second lookup.
    if (Scene* left = FindSceneByHandle(load.sceneHandle)) _engine.CloseScene(*left);
}

void SceneLoadQueue::ReportSingleLoadFailure(const std::string& name, const std::string& reason) {
    if (_singleLoadFailed) _singleLoadFailed(name, reason);
}

AsyncOperation SceneLoadQueue::RequestLoad(std::string name, int buildIndex, bool additive) {
    Scene& scene = _engine.CreateScene(name, buildIndex);
    scene.SetLoaded(false);
    Pending p;
    p.load = true;
    p.additive = additive;
    p.name = std::move(name);
    p.sceneHandle = scene.Handle();
    p.frame = _engine.FrameCount();
    p.state = std::make_shared<AsyncOperation::State>();
    p.state->sceneHandle = p.sceneHandle;
    _pending.push_back(p);
    return AsyncOperation(p.state);
}

AsyncOperation SceneLoadQueue::RequestUnload(Scene& scene) {
    Pending p;
    p.load = false;
    p.sceneHandle = scene.Handle();
    p.frame = _engine.FrameCount();
    p.state = std::make_shared<AsyncOperation::State>();
    p.state->sceneHandle = p.sceneHandle;
    _pending.push_back(p);
    return AsyncOperation(p.state);
}

void SceneLoadQueue::OnAfterUpdate() {
    if (_pending.empty()) return;
    std::uint64_t frame = _engine.FrameCount();
    // Due requests leave _pending before the first one runs: finishing one can run hooks that add
    // requests, which would invalidate the iterators of this loop.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // Strictly earlier: a request stamped 10 stays during frame 10 and is due at 11.
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // Done is set only after the work, so that a caller polling it sees the finished state.
        p.state->succeeded = Finish(p);
        p.state->done = true;
    }
}

bool SceneLoadQueue::Finish(const Pending& p) {
    Scene* scene = FindSceneByHandle(p.sceneHandle);
    if (!scene) return false;  // closed meanwhile (a single load replaced it)
    if (!p.load) {
        // Counted when the request falls due, not when it was made: with two scenes listed and an
        // unload requested for each, the first closes and the second is refused.
        int loaded = 0;
        for (auto& s : _engine.AllScenes())
            if (s.get() != &_engine.DontDestroyOnLoadScene()) ++loaded;
        if (loaded <= 1) {
            Log::Error("the last loaded scene '" + scene->Name() + "' cannot be unloaded");
            return false;
        }
        _engine.CloseScene(*scene);
        return true;
    }
    // Passing the scene listed by RequestLoad keeps LoadSingle from creating a second one.
    if (!p.additive) return LoadSingle(p.name, scene->BuildIndex(), scene) != nullptr;
    if (!_engine.GetSystem<AssetDatabase>().BuildScene(*scene, p.name)) return false;
    // Hooks that ran while it woke may have closed it again.
    scene = FindSceneByHandle(p.sceneHandle);
    if (!scene) return false;
    scene->SetLoaded(true);
    return true;
}

}  // namespace engine
