#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/runtime/Engine.h"

namespace engine {

class AssetRoot;
class BuildOrigins;
class Component;
class Resource;
class Scene;
class SceneList;
class SceneObject;
class TagsAndLayers;
class Template;
class Transform;

/// One engine's view of `assets/`: the resource and template caches, the scene list, the tag
/// and layer names, and the entry points of the builder that turns files into objects. Every fault in a file
/// is reported as "<file>: <JSON path>: <what is wrong>" at error level (or to the fault sink).
class AssetDatabase : public EngineSystem {
  public:
    /// Made by the engine on first use (engine.GetSystem<AssetDatabase>()).
    explicit AssetDatabase(Engine& engine);
    ~AssetDatabase() override;

    /// The current engine's database.
    static AssetDatabase& Current();

    /// The folder holding scenes/, templates/ and resources/ (the engine's AssetRoot, which
    /// sounds and images read from too); what was read from the old folder is forgotten.
    void SetRoot(std::string root);
    /// The asset folder in use.
    const std::string& Root() const;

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
    /// `beforeWake` runs after a successful build, before the new objects get their hooks (or,
    /// with `keep` false, before they are dropped: the checker looks at the scene then).
    /// With `origins`, the build records there where each component and field value came from.
    bool BuildScene(Scene& scene, std::string_view name, bool keep = true,
                    const std::function<void()>& beforeWake = {}, BuildOrigins* origins = nullptr);
    /// Builds the objects of a template (see Instantiate). With `keep` false it only checks.
    SceneObject* BuildTemplate(const Template& original, const Vec3* position, const Quat* rotation,
                               Transform* parent, bool keep = true);
    /// Builds a template only to look at it: `inspect` sees its root, with where each part came
    /// from, before everything is dropped again. False when the file is faulty.
    bool CheckTemplate(const Template& original,
                       const std::function<void(SceneObject& root, const BuildOrigins& origins)>& inspect);
    /// Reports a fault (to the sink, else the log at error level).
    void Fault(const std::string& text);
    /// The text of the last fault reported (why the last failed build failed).
    const std::string& LastFault() const { return _lastFault; }

  private:
    struct ResourceEntry {
        std::shared_ptr<const Resource> resource;
        bool done = false;
    };
    /// Drops the caches when the folder was changed behind the database's back.
    void FollowRoot();

    Engine& _engine;
    AssetRoot& _root;
    std::uint64_t _rootGeneration = 0;
    std::function<void(const std::string&)> _faultSink;
    std::string _lastFault;
    std::map<std::string, ResourceEntry, std::less<>> _resources;
    std::set<std::string, std::less<>> _resourcesLoading;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> _templates;
    std::set<std::string, std::less<>> _missingTemplates;
};

}  // namespace engine
