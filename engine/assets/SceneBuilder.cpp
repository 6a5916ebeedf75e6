/*
 * Turns parsed JSON into live scene objects, template instances and filled resources, in passes.
 * Objects and components are created first, and names, tags, layers, active flags and transforms
 * take effect at once, while parsed field values wait in a queue. References written as paths are
 * resolved once the whole scope they belong to exists, then the queue is applied in order, and
 * required fields are checked last. A nested template resolves its own references but leaves its
 * queued values to the outermost call. Faults in the data are thrown as LoadError with a file and
 * JSON path, so the current file name has to follow whichever document is being read.
 */
#include "engine/assets/SceneBuilder.h"

#include <algorithm>
#include <typeindex>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildOrigins.h"
#include "engine/assets/FieldTraits.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resource.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/TemplateDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Walks a parsed value and its declared type side by side and notes the places that still need a
// target. Each slot keeps a raw pointer into the value tree, so the caller must pass the stored
// value, not a temporary, and that value must stay where it is until Resolve has run.
void CollectRefs(JsonPaths& paths, Value& v, const FieldType& type, JsonPaths::Id path,
                 std::vector<SceneBuilder::RefSlot>& out) {
    switch (type.kind) {
        case FieldKind::Reference:
            // A reference written as null is not pending, so it gets no slot and simply stays
            // empty.
            if (v.GetKind() == Value::Kind::Reference && v.AsReference().pending)
                out.push_back({&v, &type, path});
            break;
        case FieldKind::List:
            if (v.GetKind() == Value::Kind::List)
                for (std::size_t i = 0; i < v.Items().size(); ++i)
                    CollectRefs(paths, v.Items()[i], *type.element, paths.Element(path, i), out);
            break;
        case FieldKind::Call:
            // Item 0 of a call is its target. The whole record goes into the slot, because
            // ResolveCall also needs the method, argument and component name beside it.
            if (v.GetKind() == Value::Kind::Record && v.Items()[0].AsReference().pending)
                out.push_back({&v, &type, path});
            break;
        case FieldKind::Record:
            // Items and fields are paired by index, which works because ParseValue lays records
            // out in declaration order. Fields left out of the JSON hold a None value and fall
            // through the kind checks.
            if (v.GetKind() == Value::Kind::Record)
                if (const TypeInfo* info = TypeRegistry::Global().Find(type.type))
                    for (std::size_t i = 0; i < v.Items().size() && i < info->fields.size(); ++i)
                        CollectRefs(paths, v.Items()[i], *info->fields[i].type,
                                    paths.Member(path, info->fields[i].name), out);
            break;
        default:
            break;
    }
}

// Answers from the type alone, so a field that could hold a reference counts even when its current
// value is null or an empty list.
bool HasRefs(const FieldType& type, int depth = 0) {
    // A record may contain a list of its own type, which would recurse without end because no data
    // limits the walk. Types nested deeper than 16 steps count as having no references.
    if (depth > 16) return false;
    switch (type.kind) {
        case FieldKind::Reference:
        case FieldKind::Call:
            return true;
        case FieldKind::List:
            return HasRefs(*type.element, depth + 1);
        case FieldKind::Record:
            if (const TypeInfo* info = TypeRegistry::Global().Find(type.type))
                for (auto& f : info->fields)
                    if (HasRefs(*f.type, depth + 1)) return true;
            return false;
        default:
            return false;
    }
}

}  // namespace

SceneBuilder::SceneBuilder(AssetDatabase& db, Engine& engine, Scene& scene)
    : _db(db), _engine(engine), _scene(scene) {}

// Builds every root before resolving anything, so an object may refer to one that appears later in
// the file. Resolve has to come before ApplyAll, since the setters are handed the queued values
// and need the targets already filled in.
void SceneBuilder::BuildSceneObjects(const Json& doc, const std::string& file) {
    Scope scope;
    // The file is kept twice: the scope's copy lets Resolve name the right file later, while _file
    // serves Fail and Record during the build and changes whenever a template is entered.
    scope.file = file;
    _file = file;
    if (!doc.is_object()) Fail(JsonPaths::ROOT, "expected an object with \"objects\"");
    CheckKeys(doc, JsonPaths::ROOT, {"objects"});
    auto it = doc.find("objects");
    if (it == doc.end()) Fail(JsonPaths::ROOT, "missing \"objects\"");
    if (!it->is_array())
        Fail(Sub(JsonPaths::ROOT, "objects"),
             std::string("expected array (found ") + JsonKindName(*it) + ")");
    for (std::size_t i = 0; i < it->size(); ++i)
        scope.roots.push_back(&BuildNode((*it)[i], Sub(Sub(JsonPaths::ROOT, "objects"), i), nullptr, scope));
    Resolve(scope);
    ApplyAll();
    CheckRequired();
}

// Entry point for a single template outside a scene document. The empty file name tells
// InstantiateTemplate that there is no enclosing instance to mention in an error.
SceneObject& SceneBuilder::BuildTemplateInstance(const Template& t, Transform* parent) {
    SceneObject& root = InstantiateTemplate(t, parent, "", JsonPaths::ROOT);
    ApplyAll();
    CheckRequired();
    return root;
}

// Reads each required field back from the component rather than from the JSON, so it does not
// matter whether the value came from the template, an override or the component's own default. It
// must follow ApplyAll, because before that the queued values have not reached the components.
void SceneBuilder::CheckRequired() {
    auto empty = [](const Value& v) {
        switch (v.GetKind()) {
            case Value::Kind::None:
                return true;
            case Value::Kind::Reference:
                return v.AsReference().target == nullptr;
            case Value::Kind::Template:
                return v.AsTemplate() == nullptr;
            case Value::Kind::Resource:
                return v.AsResource() == nullptr;
            // Only kinds that can be unset count as empty. Zero, false, an empty string and an
            // empty list all pass as set.
            default:
                return false;
        }
    };
    // The file and path were saved when the component was added, as _file may by now name a
    // different document.
    for (const Made& m : _made)
        for (const FieldInfo& f : m.info->fields)
            if (f.required && empty(f.get(m.component)))
                throw LoadError{m.file,
                                _paths.Text(_paths.Member(m.path, f.name)),
                                m.info->name + " needs its " + f.name + ", which is not set",
                                true,
                                {}};
    _made.clear();
}

// Fills a resource through the same queue as components, but with no scope. Record therefore
// refuses any field whose type can hold an object reference, even if the JSON gives null for it.
void SceneBuilder::FillResource(Resource& resource, const TypeInfo& info, const Json& doc,
                                const std::string& file) {
    _file = file;
    for (auto& [key, value] : doc.items()) {
        // This key names the resource's type and is not one of its fields, so looking it up would
        // fail as unknown.
        if (key == "type") continue;
        const FieldInfo* field = info.FindField(key);
        if (!field) Fail(Sub(JsonPaths::ROOT, key), "unknown field '" + key + "' of " + info.name);
        Record(static_cast<void*>(&resource), field, value, Sub(JsonPaths::ROOT, key), nullptr);
    }
    ApplyAll();
    // Fields are stored one by one; a resource checks them against each other once all are in.
    try {
        resource.Validate();
    } catch (const Resource::FieldFault& e) {
        // A FieldFault knows which field is wrong, so its own path goes into the error. The
        // general handler below has no such path and leaves it blank.
        throw LoadError{_file, e.Path(), e.what(), true, {}};
    } catch (const LoadError&) {
        // Passed on unchanged so that the file and path it already carries are kept.
        throw;
    } catch (const std::exception& e) {
        throw LoadError{_file, "", e.what(), true, {}};
    }
}

// Guards recursion for as long as it lives: one level is taken here and given back in the
// destructor, also when an exception unwinds the stack. The check comes before the increment
// because a constructor that throws never gets its destructor call, so the count stays balanced.
SceneBuilder::Level::Level(SceneBuilder& builder, JsonPaths::Id path) : _builder(builder) {
    if (builder._depth >= MAX_DEPTH)
        builder.Fail(path, "objects nest deeper than " + std::to_string(MAX_DEPTH) + " levels");
    ++builder._depth;
}

SceneBuilder::Level::~Level() {
    --_builder._depth;
}

void SceneBuilder::Fail(JsonPaths::Id path, std::string message) {
    throw LoadError{_file, _paths.Text(path), std::move(message), true, {}};
}

// Rejects misspelt or misplaced keys instead of ignoring them. With objectBlocks set, keys that
// the type registry knows as object blocks are accepted besides the listed ones.
void SceneBuilder::CheckKeys(const Json& node, JsonPaths::Id path,
                             std::initializer_list<std::string_view> allowed, bool objectBlocks) {
    for (auto& [key, value] : node.items()) {
        bool ok = objectBlocks && TypeRegistry::Global().FindByObjectKey(key);
        for (auto a : allowed)
            if (key == a) ok = true;
        if (!ok) Fail(Sub(path, key), "unknown key '" + key + "'");
    }
}

// Compares the exact dynamic type, so a component of a derived class is not a match. Dead
// components are skipped, and the first live match wins.
Component* SceneBuilder::FindOfType(SceneObject& o, std::type_index type) {
    for (auto& c : o.Components())
        if (c->IsAlive() && std::type_index(typeid(*c)) == type) return c.get();
    return nullptr;
}

// Adds the components this type requires before the component itself, each with its own
// requirements in turn. One that is already on the object is reused rather than added twice.
// Components added this way carry the path of the entry that asked for them, so an error about
// them points at something the reader can find in the file.
Component& SceneBuilder::AddRegistered(SceneObject& o, const TypeInfo& info, JsonPaths::Id path, int depth) {
    // Types that require each other would recurse forever, since a component is only added after
    // its requirements and so is not found on the way down. From depth 8 on, requirements are no
    // longer followed.
    if (depth < 8)
        for (std::type_index need : info.required)
            if (!FindOfType(o, need))
                if (const TypeInfo* ni = TypeRegistry::Global().Find(need); ni && ni->createComponent)
                    AddRegistered(o, *ni, path, depth + 1);
    Component& c = o.AddComponent(info.createComponent());
    // Only components with at least one required field are remembered, which keeps the later check
    // short.
    if (std::any_of(info.fields.begin(), info.fields.end(), [](const FieldInfo& f) { return f.required; }))
        _made.push_back({&c, &info, _file, path});
    if (_origins) _origins->AddComponent(c, _file, _paths.Text(path));
    return c;
}

// Handles components that are written as a key of the object itself instead of in the components
// list. If the object already has that component, from a template or as a requirement of another,
// the block changes it; otherwise the component is added.
void SceneBuilder::ApplyObjectBlocks(const Json& node, JsonPaths::Id path, SceneObject& o, Scope& scope) {
    for (auto& [key, block] : node.items()) {
        const TypeInfo* info = TypeRegistry::Global().FindByObjectKey(key);
        // Ordinary keys such as "name" land here too and are skipped; CheckKeys has already
        // refused the ones nobody knows.
        if (!info) continue;
        JsonPaths::Id bpath = Sub(path, key);
        if (!block.is_object())
            Fail(bpath, std::string("expected object (found ") + JsonKindName(block) + ")");
        for (auto& [field, value] : block.items())
            if (!info->FindField("_" + field))
                Fail(Sub(bpath, field), "unknown key '" + field + "' of \"" + key + "\"");
        Component* c = FindOfType(o, info->type);
        if (!c) c = &AddRegistered(o, *info, bpath);
        // The block's keys are the fields without their underscore, applied in declaration order.
        for (const FieldInfo& f : info->fields) {
            // A name of one character would leave an empty key once its first character is
            // removed.
            if (f.name.size() < 2) continue;
            if (auto it = block.find(f.name.substr(1)); it != block.end())
                Record(static_cast<void*>(c), &f, *it, Sub(bpath, it.key()), &scope);
        }
    }
}

// Keeps a single way of writing such components: types with an object key may not appear in a
// components list or a patch's components.
void SceneBuilder::RefuseBlockType(const TypeInfo& info, JsonPaths::Id path) {
    if (!info.objectKey.empty())
        Fail(path, info.name + " is set with the \"" + info.objectKey + "\" key of the object");
}

std::string SceneBuilder::RequireString(const Json& j, JsonPaths::Id path) {
    if (!j.is_string()) Fail(path, std::string("expected string (found ") + JsonKindName(j) + ")");
    return j.get<std::string>();
}

// A child goes into its parent's scene, which need not be the builder's own; only objects without
// a parent use _scene. The parent is attached here, before ApplyProperties runs, so the local
// transform values are set on an object that is already in place.
SceneObject& SceneBuilder::CreateObject(std::string name, Transform* parent) {
    SceneObject& o =
        _engine.CreateObject(std::move(name), parent ? &parent->GetSceneObject().GetScene() : &_scene);
    _created.emplace_back(o);
    if (parent) o.GetTransform().SetParent(parent, false);
    return o;
}

// Builds one object and everything below it, depth first. A node with a "template" key is handed
// to BuildInstance before a level is taken, because the template's own root takes one when it is
// built.
SceneObject& SceneBuilder::BuildNode(const Json& node, JsonPaths::Id path, Transform* parent, Scope& scope) {
    if (!node.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(node) + ")");
    if (node.contains("template")) return BuildInstance(node, path, parent, scope);
    Level level(*this, path);
    CheckKeys(node, path, {"name", "tag", "layer", "active", "transform", "components", "children"}, true);
    std::string name = "Object";
    if (auto it = node.find("name"); it != node.end()) name = RequireString(*it, Sub(path, "name"));
    SceneObject& o = CreateObject(std::move(name), parent);
    ApplyProperties(node, path, o);
    ApplyObjectBlocks(node, path, o, scope);
    if (auto it = node.find("components"); it != node.end()) {
        JsonPaths::Id cpath = Sub(path, "components");
        if (!it->is_array()) Fail(cpath, std::string("expected array (found ") + JsonKindName(*it) + ")");
        for (std::size_t i = 0; i < it->size(); ++i)
            AddComponent((*it)[i], Sub(cpath, i), o, scope);
    }
    BuildChildren(node, path, o, scope);
    return o;
}

void SceneBuilder::BuildChildren(const Json& node, JsonPaths::Id path, SceneObject& o, Scope& scope) {
    auto it = node.find("children");
    if (it == node.end()) return;
    JsonPaths::Id cpath = Sub(path, "children");
    if (!it->is_array()) Fail(cpath, std::string("expected array (found ") + JsonKindName(*it) + ")");
    for (std::size_t i = 0; i < it->size(); ++i)
        BuildNode((*it)[i], Sub(cpath, i), &o.GetTransform(), scope);
}

// Places a template and then changes the copy. The template's values are queued first and the
// overrides after them, so the overrides win when ApplyAll runs in order. References written in
// this node belong to the outer scope and are looked up there, not inside the template.
SceneObject& SceneBuilder::BuildInstance(const Json& node, JsonPaths::Id path, Transform* parent,
                                         Scope& scope) {
    CheckKeys(
        node, path,
        {"template", "name", "tag", "layer", "active", "transform", "overrides", "components", "children"},
        true);
    JsonPaths::Id tpath = Sub(path, "template");
    std::string name = RequireString(node["template"], tpath);
    // The stack holds the templates currently being built, so this catches both direct and
    // indirect circles, such as A containing B containing A. Using the same template twice side by
    // side is fine, because its name is popped after each instance.
    if (std::find(_templateStack.begin(), _templateStack.end(), name) != _templateStack.end())
        Fail(tpath, "template '" + name + "' contains itself");
    auto t = _db.LoadTemplate(name);
    if (!t) Fail(tpath, "no template '" + name + "'");
    // On return the template's own references are already bound to objects, so the renames below
    // cannot break them.
    SceneObject& root = InstantiateTemplate(*t, parent, scope.file, path);
    if (auto it = node.find("name"); it != node.end()) root.SetName(RequireString(*it, Sub(path, "name")));
    ApplyProperties(node, path, root);
    ApplyObjectBlocks(node, path, root, scope);
    if (auto it = node.find("overrides"); it != node.end()) {
        JsonPaths::Id opath = Sub(path, "overrides");
        if (!it->is_object()) Fail(opath, std::string("expected object (found ") + JsonKindName(*it) + ")");
        for (auto& [objectPath, patch] : it->items()) {
            JsonPaths::Id ppath = Sub(opath, objectPath);
            // Override keys are object paths relative to the instance's root, looked up in the
            // live hierarchy rather than in the template's JSON.
            Transform* target = root.GetTransform().Find(objectPath);
            if (!target) Fail(ppath, "no object '" + objectPath + "' in template '" + name + "'");
            ApplyPatch(patch, ppath, target->GetSceneObject(), scope);
        }
    }
    if (auto it = node.find("components"); it != node.end()) {
        JsonPaths::Id cpath = Sub(path, "components");
        if (!it->is_array()) Fail(cpath, std::string("expected array (found ") + JsonKindName(*it) + ")");
        for (std::size_t i = 0; i < it->size(); ++i)
            AddComponent((*it)[i], Sub(cpath, i), root, scope);
    }
    // The instance's root is the level the extra children hang from.
    Level level(*this, path);
    BuildChildren(node, path, root, scope);
    return root;
}

// Builds the template in a scope of its own, so its paths are looked up from its own root and
// cannot reach the objects around it. Its values stay in the queue, which lets the caller add
// overrides before anything is applied. The current file is switched for the duration and put back
// at the end.
SceneObject& SceneBuilder::InstantiateTemplate(const Template& t, Transform* parent,
                                               const std::string& fromFile, JsonPaths::Id fromPath) {
    std::string outerFile = _file;
    _templateStack.push_back(t.Name());
    Scope inner;
    inner.file = t.File();
    inner.isTemplate = true;
    _file = t.File();
    SceneObject* root = nullptr;
    try {
        const Json& doc = t._document->json;
        root = &BuildNode(doc, JsonPaths::ROOT, parent, inner);
        // An unnamed template root takes the template's name.
        if (!doc.contains("name") && !doc.contains("template")) root->SetName(t.Name());
        // Locate searches from this root, so it must be registered before Resolve runs.
        inner.roots.push_back(root);
        Resolve(inner);
    } catch (LoadError& e) {
        // The error passes through each enclosing template on its way out. Only the first to catch
        // it adds the context, so the message names the innermost instance; the outer ones find it
        // filled and leave it alone.
        if (e.context.empty() && !fromFile.empty())
            e.context = "in the instance at " + fromFile + ": " +
                        (fromPath == JsonPaths::ROOT ? "/" : _paths.Text(fromPath));
        throw;
    }
    _templateStack.pop_back();
    _file = outerFile;
    return *root;
}

// Shared by plain nodes, instances and patches. Keys that are absent leave the object as it is, so
// a patch changes only what it names. These settings take effect immediately and do not go through
// the queue.
void SceneBuilder::ApplyProperties(const Json& node, JsonPaths::Id path, SceneObject& o) {
    if (auto it = node.find("tag"); it != node.end()) {
        std::string tag = RequireString(*it, Sub(path, "tag"));
        if (!_db.GetTagsAndLayers().HasTag(tag)) Fail(Sub(path, "tag"), "unknown tag '" + tag + "'");
        o.SetTag(std::move(tag));
    }
    if (auto it = node.find("layer"); it != node.end()) {
        JsonPaths::Id lpath = Sub(path, "layer");
        int layer = -1;
        if (it->is_string()) {
            layer = _db.GetTagsAndLayers().LayerFromName(it->get<std::string>());
            if (layer < 0) Fail(lpath, "unknown layer '" + it->get<std::string>() + "'");
        } else if (it->is_number_integer()) {
            // The range is checked on the 64-bit value before narrowing. Cast first, 4294967297
            // would turn into 1 and pass as a valid layer.
            auto n = it->get<std::int64_t>();
            if (n < 0 || n > 31) Fail(lpath, "layer number outside 0..31");
            layer = static_cast<int>(n);
        } else {
            Fail(lpath, std::string("expected layer name (found ") + JsonKindName(*it) + ")");
        }
        o.SetLayer(layer);
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean())
            Fail(Sub(path, "active"), std::string("expected boolean (found ") + JsonKindName(*it) + ")");
        o.SetActive(it->get<bool>());
    }
    if (auto it = node.find("transform"); it != node.end())
        ApplyTransform(*it, Sub(path, "transform"), o.GetTransform());
}

// Each part is optional and keeps its current value when left out. The values are parsed without a
// scope, which is enough because vectors and rotations cannot contain references.
void SceneBuilder::ApplyTransform(const Json& node, JsonPaths::Id path, Transform& t) {
    if (!node.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(node) + ")");
    CheckKeys(node, path, {"position", "rotation", "scale"});
    if (auto it = node.find("position"); it != node.end())
        t.SetLocalPosition(
            ParseValue(*it, FieldTraits<Vec3>::Type(), Sub(path, "position"), nullptr).AsVec3());
    if (auto it = node.find("rotation"); it != node.end())
        t.SetLocalRotation(
            ParseValue(*it, FieldTraits<Quat>::Type(), Sub(path, "rotation"), nullptr).AsQuat());
    if (auto it = node.find("scale"); it != node.end())
        t.SetLocalScale(ParseValue(*it, FieldTraits<Vec3>::Type(), Sub(path, "scale"), nullptr).AsVec3());
}

// Adds a new component even if the object already has one of that type, unlike an object block,
// which reuses the existing one.
void SceneBuilder::AddComponent(const Json& node, JsonPaths::Id path, SceneObject& o, Scope& scope) {
    if (!node.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(node) + ")");
    auto typeIt = node.find("type");
    if (typeIt == node.end()) Fail(path, "missing \"type\"");
    std::string typeName = RequireString(*typeIt, Sub(path, "type"));
    if (typeName == "Transform") Fail(Sub(path, "type"), "the transform is set with the \"transform\" key");
    const TypeInfo* info = TypeRegistry::Global().Find(typeName);
    if (!info || info->category != TypeCategory::Component)
        Fail(Sub(path, "type"), "unknown component '" + typeName + "'");
    RefuseBlockType(*info, Sub(path, "type"));
    Component& c = AddRegistered(o, *info, path);
    FillComponent(node, path, c, *info, scope, true);
}

// Queues the fields of one component in the order the JSON yields them. In a components list the
// "type" key has already been used and is skipped; in a patch the type is the map key, so "type"
// inside it is treated as an ordinary field name.
void SceneBuilder::FillComponent(const Json& node, JsonPaths::Id path, Component& c, const TypeInfo& info,
                                 Scope& scope, bool skipType) {
    for (auto& [key, value] : node.items()) {
        if (skipType && key == "type") continue;
        JsonPaths::Id fpath = Sub(path, key);
        if (key == "enabled") {
            // The flag belongs to Behaviour and is set directly instead of being queued. As it is
            // tested before the field lookup, "enabled" here always means this flag.
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b) Fail(fpath, info.name + " has no enabled flag");
            if (!value.is_boolean())
                Fail(fpath, std::string("expected boolean (found ") + JsonKindName(value) + ")");
            b->SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* field = info.FindField(key);
        if (!field) Fail(fpath, "unknown field '" + key + "' of " + info.name);
        Record(static_cast<void*>(&c), field, value, fpath, &scope);
    }
}

// Changes an object that a template has already built. Listed components must exist, though an
// object block may still add one, and children cannot be given here. Unlike in a node,
// "components" is an object keyed by type, since the entries pick out existing components.
void SceneBuilder::ApplyPatch(const Json& patch, JsonPaths::Id path, SceneObject& o, Scope& scope) {
    if (!patch.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(patch) + ")");
    CheckKeys(patch, path, {"name", "tag", "layer", "active", "transform", "components"}, true);
    if (auto it = patch.find("name"); it != patch.end()) o.SetName(RequireString(*it, Sub(path, "name")));
    ApplyProperties(patch, path, o);
    ApplyObjectBlocks(patch, path, o, scope);
    auto it = patch.find("components");
    if (it == patch.end()) return;
    JsonPaths::Id cpath = Sub(path, "components");
    if (!it->is_object()) Fail(cpath, std::string("expected object (found ") + JsonKindName(*it) + ")");
    for (auto& [key, fields] : it->items()) {
        JsonPaths::Id kpath = Sub(cpath, key);
        // "Type" is the first component of that type, "Type[1]" the second.
        std::string typeName = key;
        int index = 0;
        if (auto open = key.find('['); open != std::string::npos && key.back() == ']') {
            typeName = key.substr(0, open);
            try {
                // For "Light[1]" the bracket is at 5 and the length is 8, so one character is
                // taken from position 6, giving index 1. Text that is not a number, or is too
                // large for an int, ends in the error below.
                index = std::stoi(key.substr(open + 1, key.size() - open - 2));
            } catch (...) {
                Fail(kpath, "expected \"Type\" or \"Type[index]\"");
            }
        }
        const TypeInfo* info = TypeRegistry::Global().Find(typeName);
        if (!info || info->category != TypeCategory::Component)
            Fail(kpath, "unknown component '" + typeName + "'");
        RefuseBlockType(*info, kpath);
        Component* found = nullptr;
        int seen = 0;
        // The counter moves only when a live component of the exact type is met, because the tests
        // before it cut the condition short. Index 1 therefore means the second match, whatever
        // other components stand between.
        for (auto& c : o.Components())
            if (c->IsAlive() && std::type_index(typeid(*c)) == info->type && seen++ == index) {
                found = c.get();
                break;
            }
        if (!found) Fail(kpath, "'" + o.Name() + "' has no " + key);
        if (!fields.is_object())
            Fail(kpath, std::string("expected object (found ") + JsonKindName(fields) + ")");
        FillComponent(fields, kpath, *found, *info, scope, false);
    }
}

// Parses a value and queues it for ApplyAll instead of storing it, since references may point to
// objects that do not exist yet. The file name is saved with it because _file will have moved on
// by then.
void SceneBuilder::Record(void* instance, const FieldInfo* field, const Json& j, JsonPaths::Id path,
                          Scope* scope) {
    Value v = ParseValue(j, *field->type, path, scope);
    // The last member marks the instance as a component. Scenes and templates pass a scope and
    // resources do not, so the scope's presence decides it.
    _assignments.push_back({instance, field, std::move(v), _file, path, scope != nullptr});
    if (HasRefs(*field->type)) {
        if (!scope) Fail(path, "references to objects are only possible in scenes and templates");
        // The slots must point into the queued copy, as the local value has been moved from and
        // ends with this call.
        CollectRefs(_paths, _assignments.back().value, *field->type, path, scope->refs);
    }
}

// Converts JSON to a Value of the declared type or throws with the path of the faulty element. It
// creates no objects; templates and resources are only loaded, and object references stay as paths
// for Resolve.
Value SceneBuilder::ParseValue(const Json& j, const FieldType& t, JsonPaths::Id path, Scope* scope) {
    // Fail throws, so nothing is returned. The Value return type only allows callers to write
    // "return expect(...)" in a single statement.
    auto expect = [&](const char* what) -> Value {
        Fail(path, std::string("expected ") + what + " (found " + JsonKindName(j) + ")");
    };
    auto number = [&](const Json& n) { return n.get<double>(); };
    auto numbers = [&](std::size_t count, float* out) {
        // The length is tested before anything is written, so a call with the wrong count leaves
        // the output untouched. The colour case relies on this.
        if (!j.is_array() || j.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = static_cast<float>(number(j[i]));
        }
        return true;
    };
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return expect("boolean");
            return Value::FromBool(j.get<bool>());
        case FieldKind::Int: {
            std::int64_t n;
            if (j.is_number_integer() && !j.is_number_unsigned()) {
                n = j.get<std::int64_t>();
            } else if (j.is_number_unsigned()) {
                auto u = j.get<std::uint64_t>();
                // Compared while still unsigned, because a number above the signed 64-bit range
                // would turn negative in the cast: 18446744073709551615 would become -1 and could
                // pass for a field that allows negatives.
                if (u > static_cast<std::uint64_t>(t.maxInt)) Fail(path, "integer out of range");
                n = static_cast<std::int64_t>(u);
            } else {
                return expect("integer");
            }
            if (n < t.minInt || n > t.maxInt) Fail(path, "integer out of range");
            return Value::FromInt(n);
        }
        case FieldKind::Float:
            if (!j.is_number()) return expect("number");
            return Value::FromFloat(j.get<double>());
        case FieldKind::String:
            if (!j.is_string()) return expect("string");
            return Value::FromString(j.get<std::string>());
        case FieldKind::Vec2: {
            float f[2];
            if (!numbers(2, f)) return expect("[x, y]");
            return Value::FromVec2({f[0], f[1]});
        }
        case FieldKind::Vec3: {
            float f[3];
            if (!numbers(3, f)) return expect("[x, y, z]");
            return Value::FromVec3({f[0], f[1], f[2]});
        }
        case FieldKind::Quat: {
            float f[3];
            if (!numbers(3, f)) return expect("Euler angles [x, y, z]");
            return Value::FromQuat(Quat::Euler(f[0], f[1], f[2]));
        }
        case FieldKind::Rgba: {
            if (j.is_string()) {
                Rgba c;
                std::string s = j.get<std::string>();
                if (!Rgba::FromHex(s.c_str(), c))
                    Fail(path, "expected \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
                return Value::FromRgba(c);
            }
            // Alpha starts at 1 and is kept when only three numbers are given, so [1, 0.5, 0]
            // becomes an opaque colour.
            float f[4] = {0, 0, 0, 1};
            if (!(numbers(3, f) || numbers(4, f))) return expect("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
            return Value::FromRgba({f[0], f[1], f[2], f[3]});
        }
        case FieldKind::Enum: {
            const EnumInfo* e = TypeRegistry::Global().FindEnum(t.type);
            if (!e) Fail(path, "the enum " + ReadableTypeName(t.type) + " is not registered");
            if (!j.is_string()) return expect(("a member of " + e->name).c_str());
            std::int64_t n;
            if (!e->Lookup(j.get<std::string>(), n))
                Fail(path, "unknown member '" + j.get<std::string>() + "' of " + e->name);
            // Enum members are stored as their integer value; the name is not kept.
            return Value::FromInt(n);
        }
        case FieldKind::List: {
            if (!j.is_array()) return expect("array");
            std::vector<Value> items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
                items.push_back(ParseValue(j[i], *t.element, Sub(path, i), scope));
            return Value::FromList(std::move(items));
        }
        case FieldKind::Record: {
            const TypeInfo* info = TypeRegistry::Global().Find(t.type);
            if (!info || info->category != TypeCategory::Record)
                Fail(path, "the record type " + ReadableTypeName(t.type) + " is not registered");
            if (!j.is_object()) return expect(("an object (" + info->name + ")").c_str());
            // There is one slot per declared field, whatever the JSON contains. Fields that are
            // not mentioned remain None, and the others are placed by declaration index, so the
            // order of keys in the file has no effect.
            std::vector<Value> items(info->fields.size());
            for (auto& [key, value] : j.items()) {
                auto it = std::find_if(info->fields.begin(), info->fields.end(),
                                       [&name = key](auto& f) { return f.name == name; });
                if (it == info->fields.end())
                    Fail(Sub(path, key), "unknown field '" + key + "' of " + info->name);
                items[static_cast<std::size_t>(it - info->fields.begin())] =
                    ParseValue(value, *it->type, Sub(path, key), scope);
            }
            return Value::FromRecord(std::move(items));
        }
        case FieldKind::Reference:
            if (j.is_null()) return Value::FromReference(nullptr);
            if (!j.is_string()) return expect("object path or null");
            // Only the path is kept here. The target is filled in by Resolve once the objects of
            // the scope exist.
            return Value::FromPath(j.get<std::string>());
        case FieldKind::Call: {
            std::vector<Value> items;
            if (j.is_null()) {
                // A call is a record of four items in a fixed order: target, method, argument,
                // component name. The empty call keeps the same layout, because CollectRefs and
                // ResolveCall address the items by index.
                items.push_back(Value::FromReference(nullptr));
                items.push_back(Value::FromString(""));
                items.push_back(Value{});
                items.push_back(Value::FromString(""));
                return Value::FromRecord(std::move(items));
            }
            if (!j.is_object()) return expect("{\"target\": path, \"method\": name}");
            CheckKeys(j, path, {"target", "component", "method", "argument"});
            auto target = j.find("target");
            auto method = j.find("method");
            if (target == j.end()) Fail(path, "missing \"target\"");
            if (method == j.end()) Fail(path, "missing \"method\"");
            items.push_back(Value::FromPath(RequireString(*target, Sub(path, "target"))));
            items.push_back(Value::FromString(RequireString(*method, Sub(path, "method"))));
            Value argument;
            if (auto a = j.find("argument"); a != j.end()) {
                if (a->is_boolean())
                    argument = Value::FromBool(a->get<bool>());
                else if (a->is_number_integer())
                    argument = Value::FromInt(a->get<std::int64_t>());
                else if (a->is_number())
                    argument = Value::FromFloat(a->get<double>());
                else if (a->is_string())
                    argument = Value::FromString(a->get<std::string>());
                else
                    Fail(Sub(path, "argument"),
                         std::string("expected boolean, number or string (found ") + JsonKindName(*a) + ")");
            }
            items.push_back(std::move(argument));
            std::string component;
            if (auto c = j.find("component"); c != j.end())
                component = RequireString(*c, Sub(path, "component"));
            items.push_back(Value::FromString(std::move(component)));
            return Value::FromRecord(std::move(items));
        }
        case FieldKind::Template: {
            if (j.is_null()) return Value::FromTemplate(nullptr);
            if (!j.is_string()) return expect("template name or null");
            std::string name = j.get<std::string>();
            // The template is loaded but not built here, so a field may name the very template it
            // is written in without being refused as containing itself.
            auto tpl = _db.LoadTemplate(name);
            if (!tpl) Fail(path, "no template '" + name + "'");
            return Value::FromTemplate(std::move(tpl));
        }
        case FieldKind::Resource: {
            if (j.is_null()) return Value::FromResource(nullptr);
            if (!j.is_string()) return expect("resource name or null");
            std::string name = j.get<std::string>();
            auto res = _db.LoadResource(name);
            if (!res) Fail(path, "no resource '" + name + "'");
            // A field type without an acceptance test refuses every resource, rather than letting
            // one of the wrong type through.
            if (!t.acceptResource || !t.acceptResource(*res))
                Fail(path, "resource '" + name + "' is not a " + ReadableTypeName(t.type));
            return Value::FromResource(std::move(res));
        }
    }
    // Reached by field kinds that have no case above.
    Fail(path, "unsupported field type");
}

// Finds the object a path means, or null. In a template the path starts below the single root,
// while in a scene its first part names one of the roots.
Object* SceneBuilder::Locate(const Scope& scope, const std::string& objectPath) {
    if (scope.isTemplate) {
        if (scope.roots.empty()) return nullptr;
        Transform* t = scope.roots.front()->GetTransform().Find(objectPath);
        return t ? &t->GetSceneObject() : nullptr;
    }
    std::string_view p = objectPath;
    auto slash = p.find('/');
    // "Ship/Hull/Door" splits into the root "Ship" and the rest "Hull/Door". Without a slash the
    // whole path is the root's name and the rest is empty.
    std::string_view rootName = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    for (SceneObject* root : scope.roots)
        if (root->Name() == rootName) {
            if (Transform* t = root->GetTransform().Find(rest)) return &t->GetSceneObject();
            // The first root with the right name decides. Other roots of the same name are not
            // tried, even if they do contain the rest of the path.
            return nullptr;
        }
    return nullptr;
}

// Fills in the targets of all references collected in this scope, writing straight into the queued
// values. Names are compared as they are now, so a scene refers to an instance by the name its
// node gave it, not by the template's.
void SceneBuilder::Resolve(Scope& scope) {
    std::string outer = _file;
    _file = scope.file;
    for (RefSlot& slot : scope.refs) {
        if (slot.type->kind == FieldKind::Call) {
            ResolveCall(scope, slot);
            continue;
        }
        Value::Reference& r = slot.value->AsReference();
        Object* at = Locate(scope, r.path);
        if (!at) Fail(slot.path, "no object at '" + r.path + "'");
        // The field's type turns the object found into what it can hold, and gives null when the
        // object has nothing suitable.
        Object* target = slot.type->accept(at);
        if (!target) Fail(slot.path, "'" + r.path + "' has no " + std::string(slot.type->targetName));
        r.target = target;
        r.pending = false;
    }
    // The slots point into the queue that ApplyAll empties later, so they are dropped as soon as
    // they have been used.
    scope.refs.clear();
    _file = outer;
}

// Binds a call to a particular component and checks its argument now, so that a mistake shows up
// on loading rather than when the call is made.
void SceneBuilder::ResolveCall(const Scope& scope, RefSlot& slot) {
    auto& items = slot.value->Items();
    Value::Reference& r = items[0].AsReference();
    const std::string method = items[1].AsString();
    const std::string wanted = items[3].AsString();
    auto* object = dynamic_cast<SceneObject*>(Locate(scope, r.path));
    if (!object) Fail(Sub(slot.path, "target"), "no object at '" + r.path + "'");
    Component* found = nullptr;
    const MethodInfo* m = nullptr;
    const TypeInfo* foundType = nullptr;
    for (auto& c : object->Components()) {
        if (!c->IsAlive()) continue;
        const TypeInfo* info = TypeRegistry::Global().Find(*c);
        // Without a component name, each live component is tried in order and the first one that
        // has the method is taken. With a name, the first component of that type decides, and a
        // missing method is an error at once.
        if (!info || (!wanted.empty() && info->name != wanted)) continue;
        if ((m = info->FindMethod(method))) {
            found = c.get();
            foundType = info;
            break;
        }
        if (!wanted.empty()) Fail(Sub(slot.path, "method"), wanted + " has no method '" + method + "'");
    }
    if (!found)
        Fail(slot.path, wanted.empty() ? "'" + r.path + "' has no component with a method '" + method + "'"
                                       : "'" + r.path + "' has no " + wanted);
    Value& argument = items[2];
    if (!argument.IsNone()) {
        JsonPaths::Id apath = Sub(slot.path, "argument");
        if (!m->argument) Fail(apath, foundType->name + "." + method + " takes no argument");
        Value::Kind k = argument.GetKind();
        switch (m->argument->kind) {
            case FieldKind::Bool:
                if (k != Value::Kind::Bool) Fail(apath, "expected boolean");
                break;
            case FieldKind::Int:
                if (k != Value::Kind::Int) Fail(apath, "expected integer");
                break;
            case FieldKind::Float:
                // A whole number is accepted where a float is expected, so 3 becomes 3.0. The
                // opposite is refused: 2.5 does not fit an integer argument. The next line asks
                // for the kind again because k still holds the one from before the conversion.
                if (k == Value::Kind::Int) argument = Value::FromFloat(static_cast<double>(argument.AsInt()));
                if (argument.GetKind() != Value::Kind::Float) Fail(apath, "expected number");
                break;
            case FieldKind::String:
                if (k != Value::Kind::String) Fail(apath, "expected string");
                break;
            default:
                Fail(apath, "this method's argument cannot be written in data");
        }
    }
    r.target = found;
    r.pending = false;
}

// Stores the queued values in the order they were recorded, so the last one written to a field
// stays. It must run after every scope involved has been resolved.
void SceneBuilder::ApplyAll() {
    for (Assignment& a : _assignments) {
        // The cast is only valid for components, whose address was stored as a Component pointer.
        // Resources share the queue with a different base type, so the flag has to be tested
        // first.
        if (_origins && a.component)
            _origins->AddField(*static_cast<Component*>(a.instance), a.field->name, a.file,
                               _paths.Text(a.path));
        try {
            a.field->set(a.instance, a.value);
        } catch (const std::exception& e) {
            // The setter knows nothing about files, so its message is wrapped with the file and
            // path saved for this value. By now _file may name another document.
            throw LoadError{
                a.file, _paths.Text(a.path), std::string("the value was refused: ") + e.what(), true, {}};
        }
    }
    _assignments.clear();
}

}  // namespace engine
