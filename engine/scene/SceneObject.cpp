/*
 * Builds scene objects from components, searches the loaded hierarchy and passes destruction on to
 * the engine. Per-class settings sit in a process-wide table and are copied into a component when
 * it is attached through AddComponent. The searches walk the engine's scenes root by root and
 * depth first, skipping inactive branches. Changes to activity, components or lifetime end in an
 * engine call that does the rest.
 */
#include "engine/scene/SceneObject.h"

#include <typeindex>
#include <unordered_map>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// What is known of a component class, process-wide (classes are facts of the program).
struct ClassSettings {
    int order = 0;
    FrameHookSet hooks = ALL_FRAME_HOOKS;
};

// Built on first use, so classes can be registered during static initialisation whatever the order
// of the source files.
std::unordered_map<std::type_index, ClassSettings>& Classes() {
    static std::unordered_map<std::type_index, ClassSettings> classes;
    return classes;
}

ClassSettings SettingsOf(const std::type_info& type) {
    auto& classes = Classes();
    auto it = classes.find(std::type_index(type));
    // A class nobody registered gets order 0 and every frame hook, and the lookup adds no entry
    // for it.
    return it == classes.end() ? ClassSettings{} : it->second;
}
}  // namespace

int SceneObject::OrderOf(const std::type_info& type) {
    return SettingsOf(type).order;
}

void SceneObject::SetExecutionOrder(const std::type_info& type, int order) {
    // A new entry starts from the defaults, so setting only the order leaves all hooks on.
    // Components already attached keep the order they were given.
    Classes()[std::type_index(type)].order = order;
}

void SceneObject::SetFrameHooks(const std::type_info& type, FrameHookSet hooks) {
    Classes()[std::type_index(type)].hooks = hooks;
}

SceneObject::SceneObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Scene* scene) {
    return Engine::Current().CreateObject(std::move(name), scene);
}

void SceneObject::SetLayer(int layer) {
    // A bad layer is logged and the old one kept. A valid one needs the transform to be attached
    // already, as it is touched below.
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0..31 on '" + _name + "'");
        return;
    }
    _layer = layer;
    _transform->Touch();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    // The flag changes before the refresh so that the engine sees the new state.
    _activeSelf = active;
    _engine->RefreshHierarchy(*this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // typeid on the reference gives the most derived class, which is the key the settings are
    // stored under.
    ClassSettings settings = SettingsOf(typeid(c));
    AttachComponent(std::move(component), settings.order, settings.hooks);
    return c;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> c, int order, FrameHookSet hooks) {
    Component& ref = *c;
    ref._object = this;
    ref._order = order;
    ref._frameHooks = hooks;
    // The first Transform attached becomes the object's transform; later ones do not replace it.
    if (!_transform) _transform = dynamic_cast<Transform*>(&ref);
    _components.push_back(std::move(c));
    // Registration comes last, when the owner, order, hooks and ownership are all in place for the
    // engine to use.
    _engine->RegisterComponent(ref);
    return ref;
}

// Tests a parent before its children, in child order. An inactive object hides its whole subtree,
// even children that are themselves switched on.
template <class Pred>
static SceneObject* FindFirst(SceneObject& o, Pred& pred) {
    if (!o.ActiveInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (Transform* c : o.GetTransform().Children())
        if (SceneObject* r = FindFirst(c->GetSceneObject(), pred)) return r;
    return nullptr;
}

template <class Pred>
static void FindAll(SceneObject& o, Pred& pred, std::vector<SceneObject*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (pred(o)) out.push_back(&o);
    for (Transform* c : o.GetTransform().Children())
        FindAll(c->GetSceneObject(), pred, out);
}

template <class Pred>
static SceneObject* FindInScenes(Pred pred) {
    for (auto& scene : Engine::Current().AllScenes())
        for (SceneObject* root : scene->RootObjects())
            if (SceneObject* r = FindFirst(*root, pred)) return r;
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view name) {
    // Only the first slash splits the name: "A/B/C" looks for the root "A" and hands "B/C" to its
    // transform. If that path fails or ends at an inactive object, later roots of the same name
    // are still tried.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        std::string_view rootName = name.substr(0, slash);
        std::string_view rest = name.substr(slash + 1);
        for (auto& scene : Engine::Current().AllScenes())
            for (SceneObject* root : scene->RootObjects()) {
                if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
                if (Transform* t = root->GetTransform().Find(rest);
                    t && t->GetSceneObject().ActiveInHierarchy())
                    return &t->GetSceneObject();
            }
        return nullptr;
    }
    return FindInScenes([name](SceneObject& o) { return o.Name() == name; });
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    return FindInScenes([tag](SceneObject& o) { return o.CompareTag(tag); });
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    // Named because FindAll takes the predicate by non-const reference and it is reused for each
    // root.
    auto pred = [tag](SceneObject& o) { return o.CompareTag(tag); };
    for (auto& scene : Engine::Current().AllScenes())
        for (SceneObject* root : scene->RootObjects())
            FindAll(*root, pred, out);
    return out;
}

// The runtime type picks the engine overload; an Object that is neither a scene object nor a
// component is ignored.
void Destroy(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target))
        Engine::Current().Destroy(*o);
    else if (auto* c = dynamic_cast<Component*>(&target))
        Engine::Current().Destroy(*c);
}

void Destroy(Object* target) {
    if (target) Destroy(*target);
}

void DestroyImmediate(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target))
        Engine::Current().DestroyImmediate(*o);
    else if (auto* c = dynamic_cast<Component*>(&target))
        Engine::Current().DestroyImmediate(*c);
}

void DontDestroyOnLoad(SceneObject& object) {
    Engine& e = Engine::Current();
    // The whole tree moves, so keeping a child also keeps its root and all siblings.
    Transform& root = object.GetTransform().Root();
    e.MoveObjectToScene(root.GetSceneObject(), e.DontDestroyOnLoadScene());
}

}  // namespace engine
