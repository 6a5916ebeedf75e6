/*
 * Runs the life of objects, components and scenes, and the order of work inside a frame.
 * RegisterComponent puts a new component among the pending hooks, RefreshLive wakes it and
 * switches it on or off, and Step merges it into the per-hook lists, starts it and calls its frame
 * hooks. Destroy only queues; EndOfFrame tears the targets down through DestroyImmediate, prunes
 * the lists and then frees the dead. Since a hook may create or destroy objects, destroyed ones
 * stay allocated and flagged until the frame ends.
 */
#include "engine/runtime/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <typeinfo>

#include "engine/runtime/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

bool HookBefore(const Component* a, const Component* b);
}  // namespace

// Component accessors the engine needs; kept here so Component.h stays small.
struct ComponentAccess {
    static bool IsTransform(const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; }
};

// Engines nest like a stack: the newest becomes current and remembers the one before, which its
// destructor puts back, so they must be destroyed in reverse order of creation. The survivors'
// scene is made first because CreateScene inserts later scenes in front of it.
Engine::Engine() {
    _previous = g_current;
    g_current = this;
    _dontDestroyScene = &CreateScene("DontDestroyOnLoad");
    _activeScene = &CreateScene("Untitled");
}

Engine::~Engine() {
    // Hooks that run during the teardown reach their engine through Current(), so this one has to
    // be the current one.
    g_current = this;
    // Objects first (their OnDestroy may still talk to systems), then routines, then systems.
    // The loaded scenes newest first, the survivors last (what they serve goes before them).
    std::vector<Scene*> order;
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it)
        if (it->get() != _dontDestroyScene) order.push_back(it->get());
    order.push_back(_dontDestroyScene);
    for (Scene* scene : order) {
        // This is a copy, since DestroyImmediate takes each root out of the scene's own list. A
        // root already destroyed by another root's hook is still allocated and returns at once.
        auto roots = scene->RootObjects();
        for (SceneObject* r : roots)
            DestroyImmediate(*r);
    }
    _scheduler.Clear();
    _updateList.clear();
    _fixedUpdateList.clear();
    _lateUpdateList.clear();
    _pendingHooks.clear();
    _startQueue.clear();
    _deadComponents.clear();
    _deadObjects.clear();
    _objects.clear();
    // Systems go from the highest Order() down, the reverse of the order they run in, so a system
    // is gone before those with a lower order.
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it)
        it->reset();
    _systems.clear();
    g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine context: create an engine::Engine first");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

std::size_t Engine::NextSystemId() {
    // Ids count per process, not per engine, so a system type has the same index in every engine's
    // _systemsById. An engine that never asked for that type may hold null there.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> sys) {
    _systems.push_back(std::move(sys));
    // The stable sort keeps systems of equal Order() in the order they were first asked for.
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- failure boundary

static std::string Demangle(const char* name) {
    int status = 0;
    // The buffer comes from malloc, hence std::free below. On failure the mangled name is used
    // instead, and freeing null does nothing.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string r = (status == 0 && d) ? d : name;
    std::free(d);
    return r;
}

// Builds a line such as "logic_error: bad index (in Start of Door on 'Gate')". Without a
// component, as for system steps, the location is the hook name alone.
void Engine::ReportException(const Component* where, const char* hook, std::exception_ptr error) {
    std::string type = "exception", what;
    // An exception_ptr shows its type only when thrown again, so it is rethrown and caught here.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        type = Demangle(typeid(e).name());
        what = e.what();
    } catch (...) {
        what = "unknown exception";
    }
    if (auto pos = type.rfind("::"); pos != std::string::npos) type = type.substr(pos + 2);
    std::string location = std::string(hook);
    if (where) {
        location += " of ";
        location += where->TypeName();
        if (where->_object) location += " on '" + where->_object->Name() + "'";
    }
    Log::Exception(type + ": " + what + " (in " + location + ")", location);
}

// ---------------------------------------------------------------- scenes

static void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    // Lists a parent before its children, which gives DestroyImmediate its parents-first hook
    // order.
    out.push_back(&o);
    for (Transform* c : o.GetTransform().Children())
        CollectTree(c->GetSceneObject(), out);
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->_name = std::move(name);
    s->_buildIndex = buildIndex;
    s->_handle = _nextSceneHandle++;
    Scene& ref = *s;
    // The survivors' scene stays last, so lookups try the loaded scenes first.
    auto at = _dontDestroyScene ? _scenes.end() - 1 : _scenes.end();
    _scenes.insert(at, std::move(s));
    return ref;
}

void Engine::SetActiveScene(Scene& scene) {
    // The survivors' scene never becomes active, so CreateObject without a scene does not place
    // objects there.
    if (&scene == _dontDestroyScene) return;
    _activeScene = &scene;
}

std::vector<Scene*> Engine::Scenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s.get() != _dontDestroyScene) out.push_back(s.get());
    return out;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (auto& s : _scenes)
        if (s.get() != _dontDestroyScene && s->_name == name) return s.get();
    return nullptr;
}

void Engine::MoveObjectToScene(SceneObject& object, Scene& scene) {
    if (object.GetTransform().Parent()) object.GetTransform().SetParent(nullptr, true);
    if (object._scene == &scene) return;
    if (object._scene) object._scene->RemoveRoot(object);
    scene.AddRoot(object);
    // Children carry their own _scene pointer, so the whole subtree is updated and not just the
    // root.
    std::vector<SceneObject*> tree;
    CollectTree(object, tree);
    for (SceneObject* o : tree)
        o->_scene = &scene;
}

void Engine::CloseScene(Scene& scene) {
    auto roots = scene.RootObjects();
    for (SceneObject* r : roots)
        DestroyImmediate(*r);
    scene._isLoaded = false;
    // The survivors' scene is emptied but stays in _scenes, because _dontDestroyScene has to
    // remain valid for the engine's whole life.
    if (&scene == _dontDestroyScene) return;
    // Read before the erase, which frees the scene that _activeScene may point to.
    bool wasActive = _activeScene == &scene;
    std::erase_if(_scenes, [&](auto& s) { return s.get() == &scene; });
    if (wasActive) {
        // The earliest loaded scene that remains takes over. With none left a new one is made,
        // because ActiveScene() must have a scene to return.
        _activeScene = nullptr;
        for (auto& s : _scenes)
            if (s.get() != _dontDestroyScene) {
                _activeScene = s.get();
                break;
            }
        if (!_activeScene) _activeScene = &CreateScene("Untitled");
    }
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, Scene* scene) {
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name)));
    SceneObject& o = *owned;
    o._scene = scene ? scene : _activeScene;
    o._scene->AddRoot(o);
    TrackObject(o, std::move(owned));
    o.AddComponent<Transform>();
    return o;
}

void Engine::TrackObject(SceneObject& o, std::unique_ptr<SceneObject> owned) {
    // _slot is the object's index in _objects and lets DestroyImmediate remove it without a
    // search, so the two must change together.
    o._slot = _objects.size();
    _objects.push_back(std::move(owned));
    if (_batchDepth > 0) _batchObjects.push_back(&o);
}

void Engine::RegisterComponent(Component& c) {
    c._engine = this;
    c._seq = NextSeq();
    if (ComponentAccess::IsTransform(c)) {
        c._awoken = true;  // transforms take no hooks
        return;
    }
    // The component waits in _pendingHooks until Step merges it, so adding one from inside an
    // Update leaves the list being walked untouched. Its _object must already be set, since
    // RefreshLive reads it.
    c._inHookList = true;
    _pendingHooks.push_back(&c);
    RefreshLive(c);
}

// Brings a component in line with its object's activity and its own enabled flag; a call that
// finds no change runs no hook. Awake runs once, the first time the object is active outside a
// batch, even if the component is disabled. OnEnable needs both flags.
void Engine::RefreshLive(Component& c) {
    if (c._destroyed || c._pendingDestroy) return;
    SceneObject& o = *c._object;
    if (o._destroyed) return;
    if (!c._awoken) {
        if (!o._activeInHierarchy || _batchDepth > 0) return;
        // Set before the call, so that anything in Awake that leads back here cannot run Awake
        // twice.
        c._awoken = true;
        Guard(&c, "Awake", [&] { c.Awake(); });
        if (c._destroyed || o._destroyed) return;
    }
    if (!c._inHookList) return;
    // Read after Awake, which may have switched the component or its object off.
    bool want = o._activeInHierarchy && c.EnabledFlag();
    if (want == c._live) return;
    c._live = want;
    if (want) {
        // _startQueued keeps a component that is switched off and on before its first Start from
        // being queued twice.
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _startQueue.push_back(&c);
        }
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::RefreshHierarchy(SceneObject& o) {
    if (o._destroyed) return;
    Transform* parent = o._transform->Parent();
    // An object is active only if its own flag and its parent's result are both true, so parents
    // must be refreshed before children; the recursion at the end does that.
    bool now = o._activeSelf && (!parent || parent->GetSceneObject()._activeInHierarchy);
    // Children depend on this object only through this flag, so if it did not change the walk can
    // stop here.
    if (now == o._activeInHierarchy) return;
    o._activeInHierarchy = now;
    // Deactivating an object ends its routines before OnDisable runs. Switching off only a
    // component's own flag goes through RefreshLive, which stops none.
    if (!now)
        for (std::size_t i = 0; i < o._components.size(); ++i)
            StopAllRoutines(*o._components[i]);
    for (std::size_t i = 0; i < o._components.size(); ++i)
        RefreshLive(*o._components[i]);
    auto& children = o._transform->_children;
    for (std::size_t i = 0; i < children.size(); ++i)
        RefreshHierarchy(children[i]->GetSceneObject());
}

void Engine::BeginBatch() {
    ++_batchDepth;
}

void Engine::EndBatch() {
    // With two batches open, the first call lowers the depth to 1 and returns; the second reaches
    // 0 and wakes the objects. A call with no open batch does nothing.
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    // Taken out first, because a hook run below may open a batch of its own and fill _batchObjects
    // again.
    auto objects = std::move(_batchObjects);
    _batchObjects.clear();
    // Held as Refs because an Awake may destroy objects later in the list; the check in the loop
    // skips those.
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs) {
        SceneObject* o = r.Get();
        if (!o || o->_destroyed) continue;
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            RefreshLive(*o->_components[i]);
    }
}

void Engine::AbortBatch() {
    // Closes all nested batches at once. Components built in the batch never woke or went live, so
    // DestroyImmediate has no hook to call on them.
    _batchDepth = 0;
    auto objects = std::move(_batchObjects);
    _batchObjects.clear();
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs)
        if (SceneObject* o = r.Get(); o && !o->_destroyed) DestroyImmediate(*o);
}

void Engine::Destroy(SceneObject& object) {
    if (object._destroyed || object._pendingDestroy) return;
    object._pendingDestroy = true;
    // The queue keeps the shared life block instead of a pointer, so EndOfFrame can tell when the
    // target was destroyed in the meantime.
    _destroyQueueLife.push_back(object.Life());
}

void Engine::Destroy(Component& component) {
    if (component._destroyed || component._pendingDestroy) return;
    if (ComponentAccess::IsTransform(component)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    component._pendingDestroy = true;
    _destroyQueueLife.push_back(component.Life());
}

// Tears down a subtree in passes, each finished for every object before the next begins: flag,
// OnDisable, stop routines and named calls, OnDestroy, mark dead, unlink, give up the slot. The
// flag comes first so that destroying the same object again from a hook returns at once and
// RefreshLive leaves its components alone.
void Engine::DestroyImmediate(SceneObject& root) {
    if (root._destroyed) return;
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    for (SceneObject* o : tree)
        o->_destroyed = true;
    // OnDisable for everything still live, then OnDestroy for everything that woke, parents first.
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._live) {
                c._live = false;
                Guard(&c, "OnDisable", [&] { c.OnDisable(); });
            }
        }
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            StopAllRoutines(c);
            CancelInvoke(c, {}, true);
        }
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            // A component that never woke gets no OnDestroy. One destroyed on its own earlier in
            // the frame is still in the list but has had its call, hence the _destroyed test.
            if (c._awoken && !c._destroyed && c._inHookList) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    // Hooks above may have added children; collect again for the teardown.
    tree.clear();
    CollectTree(root, tree);
    for (SceneObject* o : tree) {
        o->_destroyed = true;
        for (auto& c : o->_components) {
            // Stopped a second time because the OnDestroy hooks may have started new routines.
            StopAllRoutines(*c);
            c->_live = false;
            c->_destroyed = true;
            c->MarkDead();
        }
    }
    // Only the root is cut loose; links inside the subtree can stay, since all of it dies
    // together.
    Transform& rt = *root._transform;
    if (rt._parent) {
        std::erase(rt._parent->_children, &rt);
        rt._parent = nullptr;
    } else if (root._scene) {
        root._scene->RemoveRoot(root);
    }
    for (SceneObject* o : tree) {
        o->MarkDead();
        std::size_t slot = o->_slot;
        if (slot < _objects.size() && _objects[slot].get() == o) {
            _deadObjects.push_back(std::move(_objects[slot]));
            // The last object fills the gap. With five objects and slot 1 freed, the one at index
            // 4 moves to index 1, its _slot becomes 1 and the emptied end is dropped.
            if (slot != _objects.size() - 1) {
                _objects[slot] = std::move(_objects.back());
                _objects[slot]->_slot = slot;
            }
            _objects.pop_back();
        }
    }
    _hookListDirty = true;
}

void Engine::DestroyImmediate(Component& c) {
    if (c._destroyed) return;
    if (ComponentAccess::IsTransform(c)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (c._live) {
        c._live = false;
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    StopAllRoutines(c);
    CancelInvoke(c, {}, true);
    if (c._awoken && c._inHookList) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    StopAllRoutines(c);
    c._destroyed = true;
    c.MarkDead();
    // EndOfFrame looks for destroyed components only in the objects noted here.
    _compactObjects.push_back(c._object);
    // The component stays in its object's list (flagged) until the end of the frame, so loops
    // over the list that are running right now stay valid.
    _hookListDirty = true;
}

// ---------------------------------------------------------------- frame

namespace {
// Lower execution order goes first and ties go by instance id. MergePendingHooks needs every frame
// list to be sorted by this same rule.
bool HookBefore(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->InstanceId() < b->InstanceId();
}
}  // namespace

// Sorts only the newcomers and merges them into the lists that are already sorted. It moves
// entries, so it must not run while a list is being walked; Step calls it just before and after
// RunStarts.
void Engine::MergePendingHooks() {
    if (_pendingHooks.empty()) return;
    std::erase_if(_pendingHooks, [](Component* c) { return c->_destroyed; });
    std::stable_sort(_pendingHooks.begin(), _pendingHooks.end(), HookBefore);
    auto merge = [this](std::vector<Component*>& list, FrameHook hook) {
        // Entries before mid are the old sorted part and those after it the sorted newcomers.
        // Execution orders 0, 10 with a newcomer of 5 become 0, 10, 5 and are merged to 0, 5, 10.
        std::size_t mid = list.size();
        for (Component* c : _pendingHooks)
            if (HasFrameHook(c->_frameHooks, hook)) list.push_back(c);
        if (list.size() == mid) return;
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(),
                           HookBefore);
    };
    merge(_updateList, FrameHook::Update);
    merge(_fixedUpdateList, FrameHook::FixedUpdate);
    merge(_lateUpdateList, FrameHook::LateUpdate);
    _pendingHooks.clear();
}

void Engine::RunStarts() {
    // A Start may enable further components, which the next pass picks up. The limit of 32 passes
    // stops an endless chain; what is left waits for the next frame.
    for (int pass = 0; pass < 32 && !_startQueue.empty(); ++pass) {
        std::vector<Component*> queue;
        queue.swap(_startQueue);
        std::stable_sort(queue.begin(), queue.end(), HookBefore);
        for (Component* c : queue) {
            // Cleared before the checks, so a component that was disabled before its Start can be
            // queued again by RefreshLive when it is next enabled.
            c->_startQueued = false;
            if (c->_destroyed || !c->_live || c->_started) continue;
            c->_started = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

template <class F>
void Engine::ForEachLive(const std::vector<Component*>& list, F&& fn) {
    // The flags are read just before each call, so a component that an earlier one disabled or
    // destroyed is skipped, and one that has not started yet waits.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->_live || !c->_started) continue;
        fn(c);
    }
}

void Engine::RunFixedStep() {
    // While this is set, GameTime() and DeltaTime() return the fixed clock to the hooks, systems
    // and routines run here.
    _inFixed = true;
    _fixedTime += _fixedDeltaTime;
    ++_fixedStepCount;
    ForEachLive(_fixedUpdateList,
                [this](Component* c) { Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "fixed step", [&] { s->OnFixedStep(_fixedDeltaTime); });
    }
    _scheduler.RunRoutines(true);
    _inFixed = false;
}

void Engine::Step(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    _inFrame = true;
    ++_frameCount;
    _unscaledDeltaTime = unscaledDelta;
    _unscaledTime += unscaledDelta;
    // With the default limit of 1/3 and a time scale of 1, a stall of 2 seconds moves game time by
    // 1/3 second, while _unscaledTime takes all 2. The limit also bounds how many fixed steps one
    // frame must catch up on.
    float capped = std::min(unscaledDelta, _maximumDeltaTime);
    _deltaTime = capped * _timeScale;
    _time += _deltaTime;

    // 1. input
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "input", [&] { s->OnInput(); });
    }
    // 2. Start for everything new
    MergePendingHooks();
    RunStarts();
    // Starts may have added components; without this second merge they would miss this frame's
    // Update.
    MergePendingHooks();
    // 3. fixed steps from scaled time
    if (_timeScale > 0.0f) {
        _fixedAccumulator += _deltaTime;
        // With the default step of 0.02, a scaled delta of 0.05 on an empty accumulator runs two
        // steps and carries about 0.01 over. The 1e-7 lets a sum that rounding left just short of
        // a step still count as one.
        while (_fixedAccumulator + 1e-7 >= _fixedDeltaTime) {
            _fixedAccumulator -= _fixedDeltaTime;
            RunFixedStep();
        }
    }
    // 4. Update, tweens, routines, named calls
    ForEachLive(_updateList, [this](Component* c) { Guard(c, "Update", [&] { c->Update(); }); });
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "after update", [&] { s->OnAfterUpdate(); });
    }
    _scheduler.RunRoutines(false);
    _scheduler.RunInvokes();
    // 5. animation, LateUpdate
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "animate", [&] { s->OnAnimate(); });
    }
    ForEachLive(_lateUpdateList, [this](Component* c) { Guard(c, "LateUpdate", [&] { c->LateUpdate(); }); });
    // 6. rendering
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "render", [&] { s->OnRender(); });
    }
    // 7. end of frame
    EndOfFrame();
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "end of frame", [&] { s->OnEndOfFrame(); });
    }
    _inFrame = false;
}

void Engine::RunFrames(int n, float dt) {
    // A quit requested during a frame lets that frame finish and prevents the next.
    for (int i = 0; i < n && !_quit; ++i)
        Step(dt);
}

void Engine::EndOfFrame() {
    // The size is read on every round because OnDestroy hooks may queue more targets, which then
    // go in this same frame.
    for (std::size_t i = 0; i < _destroyQueueLife.size(); ++i) {
        Object* target = _destroyQueueLife[i]->object;
        if (!target) continue;
        if (auto* o = dynamic_cast<SceneObject*>(target)) {
            DestroyImmediate(*o);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            c->_pendingDestroy = false;
            DestroyImmediate(*c);
        }
    }
    _destroyQueueLife.clear();

    // These lists hold raw pointers, so destroyed components must leave them before their memory
    // is released at the end.
    if (_hookListDirty) {
        auto gone = [](Component* c) { return c->_destroyed; };
        std::erase_if(_updateList, gone);
        std::erase_if(_fixedUpdateList, gone);
        std::erase_if(_lateUpdateList, gone);
        std::erase_if(_pendingHooks, gone);
        std::erase_if(_startQueue, gone);
        for (SceneObject* o : _compactObjects) {
            // A noted object may have been destroyed since, but _deadObjects still holds its
            // memory, so its flag can be read.
            if (o->_destroyed) continue;
            auto& comps = o->_components;
            for (std::size_t i = 0; i < comps.size();) {
                if (comps[i]->_destroyed) {
                    _deadComponents.push_back(std::move(comps[i]));
                    comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        }
        _compactObjects.clear();
        _hookListDirty = false;
    }
    // _batchObjects holds raw pointers that EndBatch turns into Refs, so anything destroyed while
    // a batch is open has to stay allocated until a frame ends with no batch open.
    if (_batchDepth == 0) {
        _deadComponents.clear();
        _deadObjects.clear();
    }
}

}  // namespace engine
