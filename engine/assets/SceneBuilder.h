#pragma once

#include <typeindex>

// Internal to engine/assets: turns a file's JSON into objects.

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonPaths.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Value.h"
#include "engine/scene/Ref.h"

namespace engine {

class AssetDatabase;
class BuildOrigins;
class Component;
class Engine;
class Object;
class Resource;
class Scene;
class SceneObject;
class Template;
class Transform;
struct FieldInfo;
struct FieldType;
struct TypeInfo;

/// One build of one file (with the templates it instantiates): it creates the objects inside the
/// engine batch the caller opened, records field values, resolves references per file scope and
/// stores the values at the end so that overrides win. Every fault is thrown as a LoadError.
class SceneBuilder {
  public:
    /// A reference inside a parsed value that waits for its file's tree, with its JSON path.
    struct RefSlot {
        Value* value;
        const FieldType* type;
        JsonPaths::Id path;
    };

    /// How deep objects may nest in a file, counting those of the templates it instantiates. Far
    /// beyond any real level, it keeps the build (and every walk over the built hierarchy)
    /// shallow whatever a file says.
    static constexpr int MAX_DEPTH = 256;

    /// Objects without a parent go into `scene`.
    SceneBuilder(AssetDatabase& db, Engine& engine, Scene& scene);

    /// Records in `origins` where each component and stored field value came from (for checks).
    void KeepOrigins(BuildOrigins* origins) { _origins = origins; }

    /// Builds a scene file's "objects".
    void BuildSceneObjects(const Json& doc, const std::string& file);
    /// Builds one instance of a template under `parent`.
    SceneObject& BuildTemplateInstance(const Template& t, Transform* parent);
    /// Sets a resource's fields; references to objects are refused (there is no tree).
    void FillResource(Resource& resource, const TypeInfo& info, const Json& doc, const std::string& file);

    /// Every object this build made, so that a failed build can drop them.
    std::vector<Ref<SceneObject>>& Created() { return _created; }

  private:
    /// A file's tree: a scene (paths start at a root object's name) or one template instance
    /// (paths start below its root).
    struct Scope {
        std::string file;
        bool isTemplate = false;
        std::vector<SceneObject*> roots;
        std::vector<RefSlot> refs;
    };
    /// A component made by this build, for the check of its required fields once all are stored.
    struct Made {
        Component* component;
        const TypeInfo* info;
        std::string file;
        JsonPaths::Id path;
    };
    /// A field value waiting to be stored.
    struct Assignment {
        void* instance;
        const FieldInfo* field;
        Value value;
        std::string file;
        JsonPaths::Id path;
        bool component;  // the instance is a Component (else a resource)
    };

    /// One level of the hierarchy being built, for as long as it lives; refuses the level past
    /// MAX_DEPTH.
    class Level {
      public:
        Level(SceneBuilder& builder, JsonPaths::Id path);
        ~Level();
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

      private:
        SceneBuilder& _builder;
    };

    /// A member or element of a place in the file.
    JsonPaths::Id Sub(JsonPaths::Id parent, std::string_view key) { return _paths.Member(parent, key); }
    JsonPaths::Id Sub(JsonPaths::Id parent, std::size_t index) { return _paths.Element(parent, index); }
    [[noreturn]] void Fail(JsonPaths::Id path, std::string message);
    /// Refuses keys not in `allowed`; with `objectBlocks`, the keys of component blocks ("rect")
    /// are allowed too.
    void CheckKeys(const Json& node, JsonPaths::Id path, std::initializer_list<std::string_view> allowed,
                   bool objectBlocks = false);
    /// The first live component of exactly that class on the object, or nullptr.
    static Component* FindOfType(SceneObject& o, std::type_index type);
    /// Adds a registered component after the ones it requires (added when missing).
    Component& AddRegistered(SceneObject& o, const TypeInfo& info, JsonPaths::Id path, int depth = 0);
    /// Components written as blocks of the object ("rect": {...}): the block's keys are the
    /// fields without their underscore. A block sets the object's component of that class or adds one.
    void ApplyObjectBlocks(const Json& node, JsonPaths::Id path, SceneObject& o, Scope& scope);
    /// Refuses a component class that files write as an object block.
    void RefuseBlockType(const TypeInfo& info, JsonPaths::Id path);
    std::string RequireString(const Json& j, JsonPaths::Id path);
    SceneObject& CreateObject(std::string name, Transform* parent);
    SceneObject& BuildNode(const Json& node, JsonPaths::Id path, Transform* parent, Scope& scope);
    void BuildChildren(const Json& node, JsonPaths::Id path, SceneObject& o, Scope& scope);
    SceneObject& BuildInstance(const Json& node, JsonPaths::Id path, Transform* parent, Scope& scope);
    /// Builds a template's own tree in its own scope and resolves the references written in it.
    SceneObject& InstantiateTemplate(const Template& t, Transform* parent, const std::string& fromFile,
                                     JsonPaths::Id fromPath);
    void ApplyProperties(const Json& node, JsonPaths::Id path, SceneObject& o);
    void ApplyTransform(const Json& node, JsonPaths::Id path, Transform& t);
    void AddComponent(const Json& node, JsonPaths::Id path, SceneObject& o, Scope& scope);
    /// Sets "enabled" and the fields written in `node` on a component.
    void FillComponent(const Json& node, JsonPaths::Id path, Component& c, const TypeInfo& info, Scope& scope,
                       bool skipType);
    /// An override of one object inside a template instance.
    void ApplyPatch(const Json& patch, JsonPaths::Id path, SceneObject& o, Scope& scope);
    void Record(void* instance, const FieldInfo* field, const Json& j, JsonPaths::Id path, Scope* scope);
    Value ParseValue(const Json& j, const FieldType& t, JsonPaths::Id path, Scope* scope);
    Object* Locate(const Scope& scope, const std::string& objectPath);
    void Resolve(Scope& scope);
    /// Finds the component a call goes to and checks the method and its argument.
    void ResolveCall(const Scope& scope, RefSlot& slot);
    void ApplyAll();
    /// Refuses the build when a component made by it left a required field empty.
    void CheckRequired();

    AssetDatabase& _db;
    Engine& _engine;
    BuildOrigins* _origins = nullptr;
    Scene& _scene;
    JsonPaths _paths;
    std::string _file;
    int _depth = 0;  // of the object being built, counting the objects of templates too
    std::vector<std::string> _templateStack;
    std::deque<Assignment> _assignments;
    std::vector<Made> _made;
    std::vector<Ref<SceneObject>> _created;
};

}  // namespace engine
