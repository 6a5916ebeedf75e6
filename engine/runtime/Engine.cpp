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

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> predicate) {
    if (!g_current || !g_current->RunningTask())
        throw std::logic_error("a wait was awaited outside a running routine");
    Engine& e = *g_current;
    RoutineTask& t = *e.RunningTask();
    t.current = h;
    t.wait = kind;
    t.waitFrame = e.FrameCount();
    t.waitFixedStep = e.FixedStepCount();
    if (kind == WaitKind::GameSeconds) t.until = e.GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) t.until = e.UnscaledTime() + seconds;
    t.predicate = std::move(predicate);
}
}  // namespace detail

// Component accessors the engine needs; kept here so Component.h stays small.
struct ComponentAccess {
    static bool IsTransform(const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; }
};

Engine::Engine() {
    _previous = g_current;
    g_current = this;
    _dontDestroyScene = &CreateScene("DontDestroyOnLoad");
    _activeScene = &CreateScene("Untitled");
}

Engine::~Engine() {
    g_current = this;
    // Objects first (their OnDestroy may still talk to systems), then routines, then systems.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        auto roots = (*it)->_roots;
        for (SceneObject* r : roots)
            DestroyImmediate(*r);
    }
    for (auto& t : _tasks)
        if (!t->done && t->root) {
            t->done = true;
            t->root.destroy();
        }
    _tasks.clear();
    _invokes.clear();
    _invokesAdded.clear();
    _hookList.clear();
    _pendingHooks.clear();
    _startQueue.clear();
    _deadComponents.clear();
    _deadObjects.clear();
    _objects.clear();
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
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> sys) {
    _systems.push_back(std::move(sys));
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- failure boundary

static std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string r = (status == 0 && d) ? d : name;
    std::free(d);
    return r;
}

void Engine::ReportException(const Component* where, const char* hook, std::exception_ptr error) {
    std::string type = "exception", what;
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
    _scenes.push_back(std::move(s));
    return ref;
}

void Engine::SetActiveScene(Scene& scene) {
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
    if (object._scene) std::erase(object._scene->_roots, &object);
    scene._roots.push_back(&object);
    std::vector<SceneObject*> tree;
    CollectTree(object, tree);
    for (SceneObject* o : tree)
        o->_scene = &scene;
}

void Engine::CloseScene(Scene& scene) {
    auto roots = scene._roots;
    for (SceneObject* r : roots)
        DestroyImmediate(*r);
    scene._isLoaded = false;
    if (&scene == _dontDestroyScene) return;
    bool wasActive = _activeScene == &scene;
    std::erase_if(_scenes, [&](auto& s) { return s.get() == &scene; });
    if (wasActive) {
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
    o._scene->_roots.push_back(&o);
    TrackObject(o, std::move(owned));
    o.AddComponent<Transform>();
    return o;
}

void Engine::TrackObject(SceneObject& o, std::unique_ptr<SceneObject> owned) {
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
    c._inHookList = true;
    _pendingHooks.push_back(&c);
    RefreshLive(c);
}

void Engine::RefreshLive(Component& c) {
    if (c._destroyed || c._pendingDestroy) return;
    SceneObject& o = *c._object;
    if (o._destroyed) return;
    if (!c._awoken) {
        if (!o._activeInHierarchy || _batchDepth > 0) return;
        c._awoken = true;
        Guard(&c, "Awake", [&] { c.Awake(); });
        if (c._destroyed || o._destroyed) return;
    }
    if (!c._inHookList) return;
    bool want = o._activeInHierarchy && c.EnabledFlag();
    if (want == c._live) return;
    c._live = want;
    if (want) {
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
    bool now = o._activeSelf && (!parent || parent->GetSceneObject()._activeInHierarchy);
    if (now == o._activeInHierarchy) return;
    o._activeInHierarchy = now;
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
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    auto objects = std::move(_batchObjects);
    _batchObjects.clear();
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs) {
        SceneObject* o = r.Get();
        if (!o || o->_destroyed) continue;
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            RefreshLive(*o->_components[i]);
    }
}

void Engine::AbortBatch() {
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
            if (c._awoken && !c._destroyed && c._inHookList) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    // Hooks above may have added children; collect again for the teardown.
    tree.clear();
    CollectTree(root, tree);
    for (SceneObject* o : tree) {
        o->_destroyed = true;
        for (auto& c : o->_components) {
            StopAllRoutines(*c);
            c->_live = false;
            c->_destroyed = true;
            c->MarkDead();
        }
    }
    Transform& rt = *root._transform;
    if (rt._parent) {
        std::erase(rt._parent->_children, &rt);
        rt._parent = nullptr;
    } else if (root._scene) {
        std::erase(root._scene->_roots, &root);
    }
    for (SceneObject* o : tree) {
        o->MarkDead();
        std::size_t slot = o->_slot;
        if (slot < _objects.size() && _objects[slot].get() == o) {
            _deadObjects.push_back(std::move(_objects[slot]));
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
    _compactObjects.push_back(c._object);
    // The component stays in its object's list (flagged) until the end of the frame, so loops
    // over the list that are running right now stay valid.
    _hookListDirty = true;
}

// ---------------------------------------------------------------- frame

namespace {
bool HookBefore(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->InstanceId() < b->InstanceId();
}
}  // namespace

void Engine::MergePendingHooks() {
    if (_pendingHooks.empty()) return;
    std::erase_if(_pendingHooks, [](Component* c) { return c->_destroyed; });
    std::stable_sort(_pendingHooks.begin(), _pendingHooks.end(), HookBefore);
    std::size_t mid = _hookList.size();
    _hookList.insert(_hookList.end(), _pendingHooks.begin(), _pendingHooks.end());
    _pendingHooks.clear();
    std::inplace_merge(_hookList.begin(), _hookList.begin() + static_cast<std::ptrdiff_t>(mid),
                       _hookList.end(), HookBefore);
}

void Engine::RunStarts() {
    for (int pass = 0; pass < 32 && !_startQueue.empty(); ++pass) {
        std::vector<Component*> queue;
        queue.swap(_startQueue);
        std::stable_sort(queue.begin(), queue.end(), HookBefore);
        for (Component* c : queue) {
            c->_startQueued = false;
            if (c->_destroyed || !c->_live || c->_started) continue;
            c->_started = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

template <class F>
void Engine::ForEachLive(F&& fn) {
    for (std::size_t i = 0; i < _hookList.size(); ++i) {
        Component* c = _hookList[i];
        if (!c->_live || !c->_started) continue;
        fn(c);
    }
}

void Engine::RunFixedStep() {
    _inFixed = true;
    _fixedTime += _fixedDeltaTime;
    ++_fixedStepCount;
    ForEachLive([this](Component* c) { Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "fixed step", [&] { s->OnFixedStep(_fixedDeltaTime); });
    }
    RunRoutines(true);
    _inFixed = false;
}

void Engine::Step(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    _inFrame = true;
    ++_frameCount;
    _unscaledDeltaTime = unscaledDelta;
    _unscaledTime += unscaledDelta;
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
    MergePendingHooks();
    // 3. fixed steps from scaled time
    if (_timeScale > 0.0f) {
        _fixedAccumulator += _deltaTime;
        while (_fixedAccumulator + 1e-7 >= _fixedDeltaTime) {
            _fixedAccumulator -= _fixedDeltaTime;
            RunFixedStep();
        }
    }
    // 4. Update, tweens, routines, named calls
    ForEachLive([this](Component* c) { Guard(c, "Update", [&] { c->Update(); }); });
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "after update", [&] { s->OnAfterUpdate(); });
    }
    RunRoutines(false);
    RunInvokes();
    // 5. animation, LateUpdate
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* s = _systems[i].get();
        Guard(nullptr, "animate", [&] { s->OnAnimate(); });
    }
    ForEachLive([this](Component* c) { Guard(c, "LateUpdate", [&] { c->LateUpdate(); }); });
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
    for (int i = 0; i < n && !_quit; ++i)
        Step(dt);
}

void Engine::EndOfFrame() {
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

    if (_hookListDirty) {
        auto gone = [](Component* c) { return c->_destroyed; };
        std::erase_if(_hookList, gone);
        std::erase_if(_pendingHooks, gone);
        std::erase_if(_startQueue, gone);
        for (SceneObject* o : _compactObjects) {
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
    if (_batchDepth == 0) {
        _deadComponents.clear();
        _deadObjects.clear();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner._destroyed || !owner._object || owner._object->_destroyed ||
        !owner._object->_activeInHierarchy) {
        Log::Error("a routine cannot start on '" +
                   (owner._object ? owner._object->Name() : std::string("?")) +
                   "': the object is inactive or destroyed");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    RoutineTask& t = *task;
    t.id = _nextTaskId++;
    t.owner = &owner;
    Routine::Handle h = routine.Release();
    t.root = h;
    t.current = h;
    _tasks.push_back(std::move(task));
    owner._routines.push_back(&t);
    std::uint64_t id = t.id;
    ResumeTask(t);
    return {id};
}

void Engine::ResumeTask(RoutineTask& t) {
    RoutineTask* previous = _runningTask;
    _runningTask = &t;
    t.running = true;
    t.wait = WaitKind::None;
    t.current.resume();
    t.running = false;
    _runningTask = previous;
    auto root = Routine::Handle::from_address(t.root.address());
    if (root.done()) {
        if (root.promise().exception) ReportException(t.owner, "routine", root.promise().exception);
        FinishTask(t);
    } else if (t.cancelled) {
        FinishTask(t);
    }
}

void Engine::FinishTask(RoutineTask& t) {
    if (t.done) return;
    t.done = true;
    t.predicate = nullptr;
    if (t.owner) std::erase(t.owner->_routines, &t);
    if (t.root) {
        auto h = t.root;
        t.root = {};
        h.destroy();
    }
    _tasksDirty = true;
}

void Engine::StopRoutine(std::uint64_t id) {
    for (auto& t : _tasks)
        if (t->id == id && !t->done) {
            if (t->running)
                t->cancelled = true;
            else
                FinishTask(*t);
            return;
        }
}

void Engine::StopAllRoutines(Component& owner) {
    auto tasks = owner._routines;  // FinishTask edits the owner's list
    for (RoutineTask* t : tasks) {
        if (t->done) continue;
        if (t->running)
            t->cancelled = true;
        else
            FinishTask(*t);
    }
}

bool Engine::IsRoutineRunning(std::uint64_t id) const {
    for (auto& t : _tasks)
        if (t->id == id) return !t->done && !t->cancelled;
    return false;
}

std::size_t Engine::RunningRoutineCount() const {
    std::size_t n = 0;
    for (auto& t : _tasks)
        if (!t->done) ++n;
    return n;
}

void Engine::RunRoutines(bool fixedPass) {
    constexpr double kEps = 1e-6;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i].get();
        if (t->done || t->running || t->cancelled) continue;
        bool ready = false;
        switch (t->wait) {
            case WaitKind::FixedUpdate:
                ready = fixedPass && _fixedStepCount > t->waitFixedStep;
                break;
            case WaitKind::NextFrame:
                ready = !fixedPass && _frameCount > t->waitFrame;
                break;
            case WaitKind::GameSeconds:
                ready = !fixedPass && _frameCount > t->waitFrame && _time + kEps >= t->until;
                break;
            case WaitKind::RealSeconds:
                ready = !fixedPass && _frameCount > t->waitFrame && _unscaledTime + kEps >= t->until;
                break;
            case WaitKind::Until:
                if (!fixedPass && _frameCount > t->waitFrame) {
                    try {
                        ready = t->predicate && t->predicate();
                    } catch (...) {
                        ReportException(t->owner, "routine wait", std::current_exception());
                        FinishTask(*t);
                        continue;
                    }
                }
                break;
            case WaitKind::None:
                break;
        }
        if (ready) ResumeTask(*t);
    }
    if (_tasksDirty) {
        std::erase_if(_tasks, [](auto& t) { return t->done; });
        _tasksDirty = false;
    }
}

void Engine::Invoke(Component& owner, std::string name, float delay, std::function<void()> action) {
    if (owner._destroyed) return;
    InvokeEntry e{&owner, owner.Life(), std::move(name), _time + delay, _frameCount, std::move(action),
                  false};
    (_runningInvokes ? _invokesAdded : _invokes).push_back(std::move(e));
}

void Engine::CancelInvoke(Component& owner, std::string_view name, bool all) {
    auto cancel = [&](std::vector<InvokeEntry>& list) {
        for (auto& e : list)
            if (e.owner == &owner && (all || e.name == name)) e.cancelled = true;
    };
    cancel(_invokes);
    cancel(_invokesAdded);
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto* list : {&_invokes, &_invokesAdded})
        for (auto& e : *list)
            if (!e.cancelled && e.owner == &owner && e.life->object && e.name == name) return true;
    return false;
}

void Engine::RunInvokes() {
    if (_invokes.empty()) return;
    _runningInvokes = true;
    bool any = false;
    for (std::size_t i = 0; i < _invokes.size(); ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.cancelled) {
            any = true;
            continue;
        }
        if (!e.life->object) {
            e.cancelled = true;
            any = true;
            continue;
        }
        if (_frameCount > e.frame && _time + 1e-6 >= e.due) {
            e.cancelled = true;
            any = true;
            auto action = std::move(e.action);
            Component* owner = e.owner;
            Guard(owner, "Invoke", [&] { action(); });
        }
    }
    _runningInvokes = false;
    if (any) std::erase_if(_invokes, [](auto& e) { return e.cancelled; });
    for (auto& e : _invokesAdded)
        _invokes.push_back(std::move(e));
    _invokesAdded.clear();
}

}  // namespace engine
