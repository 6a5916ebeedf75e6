#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FrameHook.h"
#include "engine/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineTask;
class Engine;

/// Handle of a started routine; StopRoutine takes it. Empty handles are ignored.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    /// Whether the routine is still running.
    bool IsRunning() const;
};

/// Base of everything attached to a scene object. Override only the hooks you need; the engine
/// calls each inside its failure boundary.
class Component : public Object {
  public:
    ~Component() override;

    /// The scene object this component is attached to.
    SceneObject& GetSceneObject() const { return *_object; }
    /// The object's transform.
    Transform& GetTransform() const;
    /// The object's name.
    const std::string& Name() const;
    /// Whether the object's tag equals `tag`.
    bool CompareTag(std::string_view tag) const;
    /// The class's execution order: lower runs first within every hook.
    int ExecutionOrder() const { return _order; }
    /// Awake has run, the object is active in the hierarchy and (for behaviours) enabled.
    bool IsActiveAndEnabled() const { return _live; }
    /// The class name used in logs and data files.
    std::string_view TypeName() const;

    /// Component lookups on this component's object (see SceneObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    /// Refused (empty handle, error logged) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component (and its children).
    void StopRoutine(RoutineHandle& handle);
    /// Stops every routine of this component, which also cancels its pending delayed calls.
    void StopAllRoutines();
    /// Runs `action` after `delay` seconds of game time, as a routine owned by this component:
    /// a delay of 0 runs it one frame later; stopping the routines cancels it.
    RoutineHandle ExecWithDelay(float delay, std::function<void()> action);
    /// A named delayed call after `delay` seconds of game time; only CancelInvoke or destruction
    /// stops it (stopping routines and deactivation do not).
    void Invoke(std::string name, float delay, std::function<void()> action);
    /// Cancels every pending named call of this component with that name.
    void CancelInvoke(std::string_view name);
    /// Cancels every pending named call of this component.
    void CancelInvoke();
    /// Whether a named call of that name is pending.
    bool IsInvoking(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

  protected:
    Component() = default;
    /// Whether the enabled flag (behaviours) allows hooks; plain components are always on.
    virtual bool EnabledFlag() const { return true; }
    /// Re-evaluates the live state after the enabled flag changed.
    void RefreshLiveState();

  private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class Transform;

    SceneObject* _object = nullptr;
    Engine* _engine = nullptr;
    std::uint64_t _seq = 0;
    int _order = 0;
    FrameHookSet _frameHooks = ALL_FRAME_HOOKS;  // the per-frame hooks its class overrides
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _inHookList = false;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    std::vector<RoutineTask*> _routines;
};

/// A component with an enabled flag; disabling it calls OnDisable and stops its per-frame hooks
/// (its routines keep running).
class Behaviour : public Component {
  public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

  protected:
    bool EnabledFlag() const override { return _enabled; }

  private:
    bool _enabled = true;
};

}  // namespace engine
