#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/runtime/EngineSystem.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/scene/Component.h"

namespace engine {

class Component;
class SceneObject;
class Scene;
class Engine;

/// One engine context: objects, scenes, time, routines, named calls, random numbers and the
/// systems. Tests make a fresh one each; the newest alive is Engine::Current().
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the static helpers (Time, Random, SceneObject::Create...) act on.
    static Engine& Current();
    static bool HasCurrent();

    // --- frames ---
    /// Runs one frame of `unscaledDelta` seconds (see the frame order in docs/design.md).
    void Step(float unscaledDelta = 1.0f / 60.0f);
    /// Runs n frames of dt seconds each, with no clock: deterministic.
    void RunFrames(int n, float dt = 1.0f / 60.0f);
    /// Whether a frame is being stepped (from its input step to the end of its last system step).
    bool InFrame() const { return _inFrame; }

    // --- time ---
    double GameTime() const { return _inFixed ? _fixedTime : _time; }
    float DeltaTime() const { return _inFixed ? _fixedDeltaTime : _deltaTime; }
    double UnscaledTime() const { return _unscaledTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0.0f ? 0.0f : s; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float s) { _fixedDeltaTime = s > 1e-4f ? s : 1e-4f; }
    double FixedTime() const { return _fixedTime; }
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float s) { _maximumDeltaTime = s; }
    std::uint64_t FrameCount() const { return _frameCount; }
    std::uint64_t FixedStepCount() const { return _fixedStepCount; }
    bool InFixedStep() const { return _inFixed; }

    // --- settings the window loop paces by ---
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int VSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int n) { _vSyncCount = n; }
    bool QuitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }

    RandomGenerator& Rng() { return _rng; }

    // --- scenes ---
    /// Makes an empty loaded scene (the loader fills it).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene& ActiveScene() const { return *_activeScene; }
    void SetActiveScene(Scene& scene);
    /// The scene that objects marked to survive loads move into.
    Scene& DontDestroyOnLoadScene() const { return *_dontDestroyScene; }
    /// Scenes in load order (the survivors' scene excluded).
    std::vector<Scene*> Scenes() const;
    /// Scenes in load order, the survivors' scene always last (the order every find walks).
    const std::vector<std::unique_ptr<Scene>>& AllScenes() const { return _scenes; }
    /// Moves a root object to another scene.
    void MoveObjectToScene(SceneObject& object, Scene& scene);
    /// Destroys every object of the scene at once and forgets the scene.
    void CloseScene(Scene& scene);
    Scene* FindScene(std::string_view name) const;

    // --- objects ---
    SceneObject& CreateObject(std::string name, Scene* scene = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    /// Live objects (not yet destroyed), in creation order of their slots.
    std::size_t ObjectCount() const { return _objects.size(); }

    /// While a batch is open, new objects are built without Awake/OnEnable; closing the
    /// outermost batch runs them in creation order. The loader wraps whole files in one.
    void BeginBatch();
    void EndBatch();
    /// Drops every object created in the open batch without running any hook (a rejected file).
    void AbortBatch();
    bool InBatch() const { return _batchDepth > 0; }

    // --- routines and named calls (see RoutineScheduler) ---
    RoutineHandle StartRoutine(Component& owner, Routine routine) {
        return _scheduler.Start(owner, std::move(routine));
    }
    void StopRoutine(std::uint64_t id) { _scheduler.Stop(id); }
    void StopAllRoutines(Component& owner) { _scheduler.StopAll(owner); }
    bool IsRoutineRunning(std::uint64_t id) const { return _scheduler.IsRunning(id); }
    std::size_t RunningRoutineCount() const { return _scheduler.RunningCount(); }
    void Invoke(Component& owner, std::string name, float delay, std::function<void()> action) {
        _scheduler.Invoke(owner, std::move(name), delay, std::move(action));
    }
    void CancelInvoke(Component& owner, std::string_view name, bool all) {
        _scheduler.CancelInvoke(owner, name, all);
    }
    bool IsInvoking(const Component& owner, std::string_view name) const {
        return _scheduler.IsInvoking(owner, name);
    }
    /// Used by the awaitables.
    RoutineTask* RunningTask() const { return _scheduler.RunningTask(); }

    // --- failure boundary ---
    /// Runs fn; an exception is logged with the component's object and class name and swallowed.
    template <class F>
    void Guard(const Component* where, const char* hook, F&& fn) {
        try {
            fn();
        } catch (...) {
            ReportException(where, hook, std::current_exception());
        }
    }
    void ReportException(const Component* where, const char* hook, std::exception_ptr error);

    // --- systems ---
    /// The system of type T, created on first use.
    template <class T>
    T& GetSystem() {
        std::size_t id = SystemId<T>();
        if (id >= _systemsById.size()) _systemsById.resize(id + 1, nullptr);
        if (!_systemsById[id]) {
            auto sys = std::make_unique<T>(*this);
            _systemsById[id] = sys.get();
            AddSystem(std::move(sys));
        }
        return *static_cast<T*>(_systemsById[id]);
    }
    /// The system of type T if it was created, else nullptr.
    template <class T>
    T* FindSystem() const {
        std::size_t id = SystemId<T>();
        return id < _systemsById.size() ? static_cast<T*>(_systemsById[id]) : nullptr;
    }

    // --- used by SceneObject/Component ---
    void RegisterComponent(Component& c);
    void RefreshLive(Component& c);
    void RefreshHierarchy(SceneObject& root);
    std::uint64_t NextSeq() { return ++_seq; }
    void TrackObject(SceneObject& o, std::unique_ptr<SceneObject> owned);

  private:
    friend class RoutineScheduler;  // reads the frame's clock

    template <class T>
    static std::size_t SystemId() {
        static const std::size_t id = NextSystemId();
        return id;
    }
    static std::size_t NextSystemId();
    void AddSystem(std::unique_ptr<EngineSystem> sys);

    void MergePendingHooks();
    void RunStarts();
    void RunFixedStep();
    void EndOfFrame();
    void DestroyTree(SceneObject& root);
    void RemoveComponentFromLists(Component& c);
    template <class F>
    void ForEachLive(const std::vector<Component*>& list, F&& fn);

    double _time = 0.0, _unscaledTime = 0.0, _fixedTime = 0.0;
    float _deltaTime = 0.0f, _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f, _fixedDeltaTime = 0.02f, _maximumDeltaTime = 1.0f / 3.0f;
    double _fixedAccumulator = 0.0;
    std::uint64_t _frameCount = 0, _fixedStepCount = 0;
    bool _inFixed = false;
    bool _inFrame = false;
    int _targetFrameRate = -1, _vSyncCount = 1;
    bool _quit = false;
    std::uint64_t _seq = 0;
    RandomGenerator _rng;

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _dontDestroyScene = nullptr;
    std::uint64_t _nextSceneHandle = 1;

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<std::unique_ptr<SceneObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<SceneObject*> _compactObjects;
    // One list per per-frame hook, holding only the components whose class overrides it, each
    // sorted by (execution order, creation); destroyed entries are dropped at the end of frame.
    std::vector<Component*> _updateList;
    std::vector<Component*> _fixedUpdateList;
    std::vector<Component*> _lateUpdateList;
    std::vector<Component*> _pendingHooks;  // registered since the last merge
    std::vector<Component*> _startQueue;
    bool _hookListDirty = false;
    std::vector<std::shared_ptr<LifeBlock>> _destroyQueueLife;
    int _batchDepth = 0;
    std::vector<SceneObject*> _batchObjects;

    RoutineScheduler _scheduler{*this};

    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<EngineSystem*> _systemsById;

    Engine* _previous = nullptr;
};

}  // namespace engine
