/*
 * Reads resource, template and scene files, caches the first two, and turns templates and scenes
 * into objects through SceneBuilder. Parse and build errors travel as LoadError to the public call
 * that started the work, which reports them through Fault and returns an empty result or false.
 * Failed loads are remembered too, so the same name is not read and reported again until the asset
 * root changes. Each build runs in a BuildBatch, so a failed one leaves no objects behind and a
 * kept one runs its hooks only after the batch closes.
 */
#include "engine/assets/AssetDatabase.h"

#include <filesystem>

#include "engine/assets/BuildBatch.h"
#include "engine/assets/BuildOrigins.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resource.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/SceneLoadQueue.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/TemplateDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Template::Template(std::string name, std::string file, std::unique_ptr<Document> document)
    : _name(std::move(name)), _file(std::move(file)), _document(std::move(document)) {}

// Defined here because destroying the unique_ptr needs the complete Document type.
Template::~Template() = default;

std::shared_ptr<const Template> Template::Load(std::string_view name) {
    return AssetDatabase::Current().LoadTemplate(name);
}

AssetDatabase::AssetDatabase(Engine& engine)
    : _engine(engine), _root(engine.GetSystem<AssetRoot>()), _rootGeneration(_root.Generation()) {
    // The engine's own resource types are registered here so that no static initialiser is
    // needed to find them.
    SceneList::RegisterType(TypeRegistry::Global());
    TagsAndLayers::RegisterType(TypeRegistry::Global());
    // The scene manager's queue is made with the database, before any frame: a system made while
    // the engine walks its systems in a step would shift the walk.
    engine.GetSystem<SceneLoadQueue>();
}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current() {
    return Engine::Current().GetSystem<AssetDatabase>();
}

void AssetDatabase::SetRoot(std::string root) {
    _root.SetFolder(std::move(root));
    FollowRoot();
}

const std::string& AssetDatabase::Root() const {
    return _root.Folder();
}

// The root can also be changed directly on AssetRoot, so each load compares generations first.
// Remembered failures are dropped with the rest, since a name missing in the old folder may exist
// in the new one. Templates and resources still held elsewhere live on through their shared
// pointers.
void AssetDatabase::FollowRoot() {
    if (_rootGeneration == _root.Generation()) return;
    _rootGeneration = _root.Generation();
    _resources.clear();
    _templates.clear();
    _missingTemplates.clear();
}

// The text is stored before it is passed on, so LastFault already gives it while the sink runs.
void AssetDatabase::Fault(const std::string& text) {
    _lastFault = text;
    if (_faultSink)
        _faultSink(text);
    else
        Log::Error(text);
}

std::shared_ptr<const Resource> AssetDatabase::LoadResource(std::string_view name) {
    FollowRoot();
    // A finished entry may hold nullptr, which means an earlier load failed; it is returned
    // without a new report.
    if (auto it = _resources.find(name); it != _resources.end() && it->second.done)
        return it->second.resource;
    std::string key(name);
    if (!AssetRoot::IsSafeName(name)) {
        Fault("resource name '" + key + "' is not a valid resource name");
        _resources[key] = {nullptr, true};
        return nullptr;
    }
    // Reached when filling a resource asks for one whose load is still under way, as when A names
    // B and B names A. Nothing is cached here, because the outer load of the same name will store
    // its own result.
    if (_resourcesLoading.count(key)) {
        Fault(Root() + "/resources/" + key + ".json: resources refer to each other in a circle");
        return nullptr;
    }
    std::string file = Root() + "/resources/" + key + ".json";
    std::string text;
    ReadFailure why = ReadFailure::None;
    if (!ReadText(file, text, &why)) {
        // A missing resource reads as empty (the caller decides whether that matters); one that
        // is there but cannot be read is a fault of the content.
        if (why == ReadFailure::Missing)
            Log::Warning("no resource '" + key + "' (" + file + ")");
        else
            Fault(file + ": " + ReadFailureText(why));
        _resources[key] = {nullptr, true};
        return nullptr;
    }
    // The name must be marked before FillResource, which can come back into LoadResource for the
    // resources this one refers to.
    _resourcesLoading.insert(key);
    std::shared_ptr<Resource> made;
    try {
        Json doc = ParseText(text, file);
        if (!doc.is_object()) throw LoadError{file, "", "expected an object with \"type\"", true, {}};
        auto typeIt = doc.find("type");
        if (typeIt == doc.end() || !typeIt->is_string())
            throw LoadError{file, "/type", "expected the resource type name", true, {}};
        const TypeInfo* info = TypeRegistry::Global().Find(typeIt->get<std::string>());
        if (!info || info->category != TypeCategory::Resource)
            throw LoadError{
                file, "/type", "unknown resource type '" + typeIt->get<std::string>() + "'", true, {}};
        made = info->createResource();
        // Set before the fields are filled, so the resource knows its name during the fill.
        made->_resourceName = key;
        Scene& scratch = _engine.ActiveScene();
        SceneBuilder builder(*this, _engine, scratch);
        builder.FillResource(*made, *info, doc, file);
    } catch (const LoadError& e) {
        // The half-filled resource is thrown away, and the nullptr cached below stands for the
        // failure.
        Fault(e.Text());
        made.reset();
    }
    // Passed on success and after a LoadError alike; a name left in the set would make later loads
    // look like a circle.
    _resourcesLoading.erase(key);
    _resources[key] = {made, true};
    return made;
}

// Successes and failures are kept in two containers. Only the parse and the top-level object are
// checked here; faults in the content show up when the template is built.
std::shared_ptr<const Template> AssetDatabase::LoadTemplate(std::string_view name) {
    FollowRoot();
    if (auto it = _templates.find(name); it != _templates.end()) return it->second;
    std::string key(name);
    if (_missingTemplates.count(key)) return nullptr;
    if (!AssetRoot::IsSafeName(name)) {
        Fault("template name '" + key + "' is not a valid template name");
        _missingTemplates.insert(key);
        return nullptr;
    }
    std::string file = Root() + "/templates/" + key + ".template.json";
    std::string text;
    ReadFailure why = ReadFailure::None;
    if (!ReadText(file, text, &why)) {
        // Unlike a missing resource, which is only a warning, a missing template is a fault.
        Fault(file + ": " + (why == ReadFailure::Missing ? "no such template file" : ReadFailureText(why)));
        _missingTemplates.insert(key);
        return nullptr;
    }
    try {
        auto doc = std::make_unique<Template::Document>();
        doc->json = ParseText(text, file);
        if (!doc->json.is_object()) throw LoadError{file, "", "expected an object", true, {}};
        std::shared_ptr<const Template> t(new Template(key, file, std::move(doc)));
        _templates[key] = t;
        return t;
    } catch (const LoadError& e) {
        Fault(e.Text());
        _missingTemplates.insert(key);
        return nullptr;
    }
}

// The cache keeps the list alive after the local pointer goes, so the reference must not be held
// across a change of the asset root. A resource of that name with another type counts as no list.
const SceneList& AssetDatabase::GetSceneList() {
    static const SceneList empty;
    auto r = LoadResource("SceneList");
    auto* list = dynamic_cast<const SceneList*>(r.get());
    return list ? *list : empty;
}

const TagsAndLayers& AssetDatabase::GetTagsAndLayers() {
    auto r = LoadResource("TagsAndLayers");
    auto* t = dynamic_cast<const TagsAndLayers*>(r.get());
    return t ? *t : TagsAndLayers::Fallback();
}

bool AssetDatabase::HasSceneFile(std::string_view name) const {
    std::error_code ec;
    // The error code form returns false instead of throwing when the path cannot be examined.
    return AssetRoot::IsSafeName(name) &&
           std::filesystem::is_regular_file(Root() + "/scenes/" + std::string(name) + ".scene.json", ec);
}

bool AssetDatabase::BuildScene(Scene& scene, std::string_view name, bool keep,
                               const std::function<void()>& beforeWake, BuildOrigins* origins) {
    std::string file = Root() + "/scenes/" + std::string(name) + ".scene.json";
    std::string text;
    // Starts as Missing because an unsafe name skips ReadText; it is then reported as having no
    // scene file.
    ReadFailure why = ReadFailure::Missing;
    if (!AssetRoot::IsSafeName(name) || !ReadText(file, text, &why)) {
        Fault(file + ": " + (why == ReadFailure::Missing ? "no such scene file" : ReadFailureText(why)));
        return false;
    }
    SceneBuilder builder(*this, _engine, scene);
    builder.KeepOrigins(origins);
    // The batch refers to the builder's list of created objects, so it is declared after the
    // builder and destroyed before it.
    BuildBatch batch(_engine, builder.Created());
    try {
        Json doc = ParseText(text, file);
        builder.BuildSceneObjects(doc, file);
    } catch (const LoadError& e) {
        Fault(e.Text());
        batch.Drop();
        return false;
    }
    // The batch is still open here, so the objects exist but their hooks have not run.
    if (beforeWake) beforeWake();
    if (!keep) {
        batch.Drop();
        return true;
    }
    batch.Commit();
    return true;
}

SceneObject* AssetDatabase::BuildTemplate(const Template& original, const Vec3* position,
                                          const Quat* rotation, Transform* parent, bool keep) {
    // A child must live in its parent's scene; without a parent the active scene is used.
    Scene& scene = parent ? parent->GetSceneObject().GetScene() : _engine.ActiveScene();
    SceneBuilder builder(*this, _engine, scene);
    BuildBatch batch(_engine, builder.Created());
    SceneObject* root = nullptr;
    try {
        root = &builder.BuildTemplateInstance(original, parent);
    } catch (const LoadError& e) {
        Fault(e.Text());
        batch.Drop();
        return nullptr;
    }
    // The pose is applied only when both parts are given, and before Commit, so hooks already see
    // the final place.
    if (position && rotation) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    // A checking build returns nullptr even when it succeeds, so the return value does not tell
    // the two apart; CheckTemplate does.
    if (!keep) {
        batch.Drop();
        return nullptr;
    }
    // Hooks run by Commit may destroy the new root. The Ref notices that, so the caller gets
    // nullptr instead of a dangling pointer.
    Ref<SceneObject> result(root);
    batch.Commit();
    return result.Get();
}

bool AssetDatabase::CheckTemplate(
    const Template& original,
    const std::function<void(SceneObject& root, const BuildOrigins& origins)>& inspect) {
    SceneBuilder builder(*this, _engine, _engine.ActiveScene());
    BuildOrigins origins;
    builder.KeepOrigins(&origins);
    BuildBatch batch(_engine, builder.Created());
    SceneObject* root = nullptr;
    try {
        root = &builder.BuildTemplateInstance(original, nullptr);
    } catch (const LoadError& e) {
        Fault(e.Text());
        batch.Drop();
        return false;
    }
    // The root and the origins are valid only during this call: the objects are dropped next, and
    // origins is a local keyed by component address.
    if (inspect) inspect(*root, origins);
    batch.Drop();
    return true;
}

}  // namespace engine
