#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/AsyncOperation.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/runtime/Engine.h"

namespace engine {

class Component;
class Resource;
class Scene;
class SceneList;
class SceneObject;
class TagsAndLayers;
class Template;
class Transform;

/// One engine's view of `assets/`: the resource and template caches, the scene list, the tag
/// and layer names, and the builder that turns files into objects. Every fault in a file is
/// reported as "<file>: <JSON path>: <what is wrong>" at error level (or to the fault sink).
class AssetDatabase : public EngineSystem {
  public:
    /// Made by the engine on first use (engine.GetSystem<AssetDatabase>()).
    explicit AssetDatabase(Engine& engine);
    ~AssetDatabase() override;

    /// The current engine's database.
    static AssetDatabase& Current();

    /// The folder holding scenes/, templates/ and resources/ ("assets" unless set).
    void SetRoot(std::string root);
    /// The asset folder in use.
    const std::string& Root() const { return _root; }

    /// Where faults go instead of the log (the asset checker collects them).
    void SetFaultSink(std::function<void(const std::string&)> sink) { _faultSink = std::move(sink); }

    /// A resource by name, whatever its type; empty when missing or faulty.
    std::shared_ptr<const Resource> LoadResource(std::string_view name);
    /// A template by name; empty (fault reported) when missing or not parsable.
    std::shared_ptr<const Template> LoadTemplate(std::string_view name);
    /// The scene list (empty when the resource is missing).
    const SceneList& GetSceneList();
    /// The tag and layer names (the fallback set when the resource is missing).
    const TagsAndLayers& GetTagsAndLayers();

    /// Whether the named scene has a file to build (a safe name whose file is there).
    bool HasSceneFile(std::string_view name) const;
    /// Builds the named scene's file into `scene` inside one batch. With `keep` false (checking)
    /// everything built is dropped again. False when the file is faulty: nothing of it is left.
    /// `beforeWake` runs after a successful build, before the new objects get their hooks.
    bool BuildScene(Scene& scene, std::string_view name, bool keep = true,
                    const std::function<void()>& beforeWake = {});
    /// Builds the objects of a template (see Instantiate). With `keep` false it only checks.
    SceneObject* BuildTemplate(const Template& original, const Vec3* position, const Quat* rotation,
                               Transform* parent, bool keep = true);
    /// Copies a live object (see Instantiate); `counterpart` is set to the copy of `find`.
    SceneObject* Clone(const SceneObject& original, const Vec3* position, const Quat* rotation,
                       Transform* parent, const Component* find = nullptr, Component** counterpart = nullptr);

    /// Whether a name can name a file under the asset folder (no "..", no absolute path).
    static bool IsSafeName(std::string_view name);

    // --- scene manager requests, finished in OnAfterUpdate of a later frame ---
    /// Lists a scene as loading and builds it on a later frame (the scene manager's async load).
    AsyncOperation RequestLoad(std::string name, int buildIndex, bool additive);
    /// Closes a scene on a later frame.
    AsyncOperation RequestUnload(Scene& scene);
    /// Single load: builds `name` into a fresh scene, then closes all others. Nullptr on failure.
    Scene* LoadSingle(std::string_view name, int buildIndex, Scene* into = nullptr);

    /// Finishes the requests of earlier frames (after Update, before routines resume, so a
    /// routine polling a load sees it complete in the same frame).
    void OnAfterUpdate() override;
    /// Runs before the other systems of a step.
    int Order() const override { return -1000; }

    /// Reports a fault (to the sink, else the log at error level).
    void Fault(const std::string& text);

  private:
    std::string SceneFile(std::string_view name) const;
    struct Pending {
        bool load = true;
        bool additive = false;
        std::string name;
        std::uint64_t sceneHandle = 0;
        std::uint64_t frame = 0;
        std::shared_ptr<AsyncOperation::State> state;
    };
    struct ResourceEntry {
        std::shared_ptr<const Resource> resource;
        bool done = false;
    };
    Scene* FindSceneByHandle(std::uint64_t handle) const;
    bool Finish(const Pending& pending);
    void CloseAllExcept(Scene& keep);

    Engine& _engine;
    std::string _root;
    std::function<void(const std::string&)> _faultSink;
    std::map<std::string, ResourceEntry, std::less<>> _resources;
    std::set<std::string, std::less<>> _resourcesLoading;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> _templates;
    std::set<std::string, std::less<>> _missingTemplates;
    std::vector<Pending> _pending;
};

}  // namespace engine
