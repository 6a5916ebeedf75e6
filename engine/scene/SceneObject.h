#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class Engine;

/// A named object in a scene: tag, layer, active flag, a Transform and the components it owns.
class SceneObject final : public Object {
  public:
    ~SceneObject() override;

    /// Creates an empty active object at the root of `scene` (the active scene when null).
    static SceneObject& Create(std::string name = "Object", Scene* scene = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer 0 to 31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Its own flag and all its ancestors'.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Sets the own flag; components get OnEnable/OnDisable as the hierarchy state changes,
    /// and deactivation stops the routines they own.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    /// The scene the object lives in (the root's scene).
    Scene& GetScene() const { return *_scene; }
    /// Destroy has been requested and will happen at the end of the frame.
    bool IsDestroyPending() const { return _pendingDestroy; }

    /// Adds a component. Awake and OnEnable run during the call when the object is active
    /// (and no batch is open); Start runs before the component's first frame.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), OrderOf(typeid(T)), FrameHooksOf<T>());
        return ref;
    }
    /// Adds an already constructed component (used by the data loader). Its per-frame hooks are
    /// the ones recorded for its class with SetFrameHooks, else all of them.
    Component& AddComponent(std::unique_ptr<Component> component);

    /// The first component of type T (class or interface) on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// All components of type T on this object.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first over this object and its descendants; inactive objects are skipped unless
    /// includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (T* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object, then its ancestors; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = _transform; t; t = t->Parent()) {
            const SceneObject& o = t->GetSceneObject();
            if (!includeInactive && !o._activeInHierarchy) continue;
            if (T* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    /// Components in attachment order (the Transform first).
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// The first active object with that name in the loaded scenes; a path "A/B" is looked up
    /// from a root object.
    static SceneObject* Find(std::string_view name);
    /// The first active object with that tag.
    static SceneObject* FindWithTag(std::string_view tag);
    /// Every active object with that tag, in scene and hierarchy order.
    static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

    /// The execution order registered for a component class (0 unless set).
    static int OrderOf(const std::type_info& type);
    /// Registers a class's execution order (lower runs first).
    static void SetExecutionOrder(const std::type_info& type, int order);
    /// Records which per-frame hooks a class overrides (`FrameHooksOf<T>()`), for components
    /// added already constructed; the type registry does this for every class it knows.
    static void SetFrameHooks(const std::type_info& type, FrameHookSet hooks);

  private:
    friend class Engine;
    friend class RoutineScheduler;
    friend class Transform;
    friend class Component;
    friend class Scene;
    SceneObject(Engine& engine, std::string name);

    Component& AttachComponent(std::unique_ptr<Component> c, int order, FrameHookSet hooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform->Children())
            child->GetSceneObject().CollectInChildren<T>(out, includeInactive);
    }

    Engine* _engine;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingDestroy = false;
    bool _destroyed = false;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::size_t _slot = 0;
    std::size_t _rootSlot = 0;  // entry in the scene's root list while a root
};

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _object->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}

/// Destroys an object (with its children and components) or a component at the end of the frame.
void Destroy(Object& target);
void Destroy(Object* target);
/// Destroys at once: OnDisable and OnDestroy run now, Refs become empty now.
void DestroyImmediate(Object& target);
/// Moves a root object (and its hierarchy) into the scene that survives scene loads.
void DontDestroyOnLoad(SceneObject& object);

}  // namespace engine
