#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/Resource.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/TemplateDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using Json = nlohmann::json;

/// A fault in a file; `path` is a JSON pointer into it (absent for parse errors).
struct LoadError {
    std::string file;
    std::string path;
    std::string message;
    bool hasPath = true;
    std::string context;

    std::string Text() const {
        std::string t = file + ": ";
        if (hasPath) t += (path.empty() ? std::string("/") : path) + ": ";
        t += message;
        if (!context.empty()) t += " (" + context + ")";
        return t;
    }
};

std::string Child(const std::string& base, std::string_view key) {
    std::string out;
    out.reserve(base.size() + key.size() + 1);
    out += base;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        default:
            return "value";
    }
}

bool ReadText(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

/// Parses a file's text; comments are allowed so that authors can annotate their data.
Json ParseText(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos && what.rfind("[json.exception", 0) == 0)
            what = what.substr(pos + 2);
        throw LoadError{file, {}, what, false, {}};
    }
}

/// Collects the pending references inside a parsed value, with their JSON paths.
struct RefSlot {
    Value* value;
    const FieldType* type;
    std::string path;
};

void CollectRefs(Value& v, const FieldType& type, const std::string& path, std::vector<RefSlot>& out) {
    switch (type.kind) {
        case FieldKind::Reference:
            if (v.GetKind() == Value::Kind::Reference && v.AsReference().pending)
                out.push_back({&v, &type, path});
            break;
        case FieldKind::List:
            if (v.GetKind() == Value::Kind::List)
                for (std::size_t i = 0; i < v.Items().size(); ++i)
                    CollectRefs(v.Items()[i], *type.element, Child(path, i), out);
            break;
        case FieldKind::Call:
            if (v.GetKind() == Value::Kind::Record && v.Items()[0].AsReference().pending)
                out.push_back({&v, &type, path});
            break;
        case FieldKind::Record:
            if (v.GetKind() == Value::Kind::Record)
                if (const TypeInfo* info = TypeRegistry::Global().Find(type.type))
                    for (std::size_t i = 0; i < v.Items().size() && i < info->fields.size(); ++i)
                        CollectRefs(v.Items()[i], *info->fields[i].type, Child(path, info->fields[i].name),
                                    out);
            break;
        default:
            break;
    }
}

bool HasRefs(const FieldType& type, int depth = 0) {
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

// ------------------------------------------------------------------------------------------
// The builder: one per load. It turns a file's JSON into objects inside the engine's batch,
// records field values, resolves references per file scope and stores the values at the end.

class AssetBuilder {
  public:
    AssetBuilder(AssetDatabase& db, Engine& engine, Scene& scene) : _db(db), _engine(engine), _scene(scene) {}

    /// A file's tree: a scene (paths start at a root object's name) or one template instance
    /// (paths start below its root).
    struct Scope {
        std::string file;
        bool isTemplate = false;
        std::vector<SceneObject*> roots;
        std::vector<RefSlot> refs;
    };

    void BuildSceneObjects(const Json& doc, const std::string& file) {
        Scope scope;
        scope.file = file;
        _file = file;
        if (!doc.is_object()) Fail("", "expected an object with \"objects\"");
        CheckKeys(doc, "", {"objects"});
        auto it = doc.find("objects");
        if (it == doc.end()) Fail("", "missing \"objects\"");
        if (!it->is_array())
            Fail("/objects", std::string("expected array (found ") + JsonKindName(*it) + ")");
        for (std::size_t i = 0; i < it->size(); ++i)
            scope.roots.push_back(&BuildNode((*it)[i], Child("/objects", i), nullptr, scope));
        Resolve(scope);
        ApplyAll();
    }

    SceneObject& BuildTemplateInstance(const Template& t, Transform* parent) {
        SceneObject& root = InstantiateTemplate(t, parent, "", "");
        ApplyAll();
        return root;
    }

    /// Builds a resource's fields; references to objects are refused (there is no tree).
    void FillResource(Resource& resource, const TypeInfo& info, const Json& doc, const std::string& file) {
        _file = file;
        for (auto& [key, value] : doc.items()) {
            if (key == "type") continue;
            const FieldInfo* field = info.FindField(key);
            if (!field) Fail(Child("", key), "unknown field '" + key + "' of " + info.name);
            Record(static_cast<void*>(&resource), field, value, Child("", key), nullptr);
        }
        ApplyAll();
    }

    std::vector<Ref<SceneObject>>& Created() { return _created; }

    [[noreturn]] void Fail(const std::string& path, std::string message) {
        throw LoadError{_file, path, std::move(message), true, {}};
    }

  private:
    struct Assignment {
        void* instance;
        const FieldInfo* field;
        Value value;
        std::string file;
        std::string path;
    };

    void CheckKeys(const Json& node, const std::string& path,
                   std::initializer_list<std::string_view> allowed) {
        for (auto& [key, value] : node.items()) {
            bool ok = false;
            for (auto a : allowed)
                if (key == a) ok = true;
            if (!ok) Fail(Child(path, key), "unknown key '" + key + "'");
        }
    }

    std::string RequireString(const Json& j, const std::string& path) {
        if (!j.is_string()) Fail(path, std::string("expected string (found ") + JsonKindName(j) + ")");
        return j.get<std::string>();
    }

    SceneObject& CreateObject(std::string name, Transform* parent) {
        SceneObject& o =
            _engine.CreateObject(std::move(name), parent ? &parent->GetSceneObject().GetScene() : &_scene);
        _created.emplace_back(o);
        if (parent) o.GetTransform().SetParent(parent, false);
        return o;
    }

    SceneObject& BuildNode(const Json& node, const std::string& path, Transform* parent, Scope& scope) {
        if (!node.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(node) + ")");
        if (node.contains("template")) return BuildInstance(node, path, parent, scope);
        CheckKeys(node, path, {"name", "tag", "layer", "active", "transform", "components", "children"});
        std::string name = "Object";
        if (auto it = node.find("name"); it != node.end()) name = RequireString(*it, Child(path, "name"));
        SceneObject& o = CreateObject(std::move(name), parent);
        ApplyProperties(node, path, o);
        if (auto it = node.find("components"); it != node.end()) {
            std::string cpath = Child(path, "components");
            if (!it->is_array()) Fail(cpath, std::string("expected array (found ") + JsonKindName(*it) + ")");
            for (std::size_t i = 0; i < it->size(); ++i)
                AddComponent((*it)[i], Child(cpath, i), o, scope);
        }
        BuildChildren(node, path, o, scope);
        return o;
    }

    void BuildChildren(const Json& node, const std::string& path, SceneObject& o, Scope& scope) {
        auto it = node.find("children");
        if (it == node.end()) return;
        std::string cpath = Child(path, "children");
        if (!it->is_array()) Fail(cpath, std::string("expected array (found ") + JsonKindName(*it) + ")");
        for (std::size_t i = 0; i < it->size(); ++i)
            BuildNode((*it)[i], Child(cpath, i), &o.GetTransform(), scope);
    }

    SceneObject& BuildInstance(const Json& node, const std::string& path, Transform* parent, Scope& scope) {
        CheckKeys(node, path,
                  {"template", "name", "tag", "layer", "active", "transform", "overrides", "components",
                   "children"});
        std::string tpath = Child(path, "template");
        std::string name = RequireString(node["template"], tpath);
        if (std::find(_templateStack.begin(), _templateStack.end(), name) != _templateStack.end())
            Fail(tpath, "template '" + name + "' contains itself");
        auto t = _db.LoadTemplate(name);
        if (!t) Fail(tpath, "no template '" + name + "'");
        SceneObject& root = InstantiateTemplate(*t, parent, scope.file, path);
        if (auto it = node.find("name"); it != node.end())
            root.SetName(RequireString(*it, Child(path, "name")));
        ApplyProperties(node, path, root);
        if (auto it = node.find("overrides"); it != node.end()) {
            std::string opath = Child(path, "overrides");
            if (!it->is_object())
                Fail(opath, std::string("expected object (found ") + JsonKindName(*it) + ")");
            for (auto& [objectPath, patch] : it->items()) {
                std::string ppath = Child(opath, objectPath);
                Transform* target = root.GetTransform().Find(objectPath);
                if (!target) Fail(ppath, "no object '" + objectPath + "' in template '" + name + "'");
                ApplyPatch(patch, ppath, target->GetSceneObject(), scope);
            }
        }
        if (auto it = node.find("components"); it != node.end()) {
            std::string cpath = Child(path, "components");
            if (!it->is_array()) Fail(cpath, std::string("expected array (found ") + JsonKindName(*it) + ")");
            for (std::size_t i = 0; i < it->size(); ++i)
                AddComponent((*it)[i], Child(cpath, i), root, scope);
        }
        BuildChildren(node, path, root, scope);
        return root;
    }

    /// Builds a template's own tree in its own scope and resolves the references written in it.
    SceneObject& InstantiateTemplate(const Template& t, Transform* parent, const std::string& fromFile,
                                     const std::string& fromPath) {
        std::string outerFile = _file;
        _templateStack.push_back(t.Name());
        Scope inner;
        inner.file = t.File();
        inner.isTemplate = true;
        _file = t.File();
        SceneObject* root = nullptr;
        try {
            const Json& doc = t._document->json;
            root = &BuildNode(doc, "", parent, inner);
            // An unnamed template root takes the template's name.
            if (!doc.contains("name") && !doc.contains("template")) root->SetName(t.Name());
            inner.roots.push_back(root);
            Resolve(inner);
        } catch (LoadError& e) {
            if (e.context.empty() && !fromFile.empty())
                e.context = "in the instance at " + fromFile + ": " +
                            (fromPath.empty() ? std::string("/") : fromPath);
            throw;
        }
        _templateStack.pop_back();
        _file = outerFile;
        return *root;
    }

    void ApplyProperties(const Json& node, const std::string& path, SceneObject& o) {
        if (auto it = node.find("tag"); it != node.end()) {
            std::string tag = RequireString(*it, Child(path, "tag"));
            if (!_db.GetTagsAndLayers().HasTag(tag)) Fail(Child(path, "tag"), "unknown tag '" + tag + "'");
            o.SetTag(std::move(tag));
        }
        if (auto it = node.find("layer"); it != node.end()) {
            std::string lpath = Child(path, "layer");
            int layer = -1;
            if (it->is_string()) {
                layer = _db.GetTagsAndLayers().LayerFromName(it->get<std::string>());
                if (layer < 0) Fail(lpath, "unknown layer '" + it->get<std::string>() + "'");
            } else if (it->is_number_integer()) {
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
                Fail(Child(path, "active"),
                     std::string("expected boolean (found ") + JsonKindName(*it) + ")");
            o.SetActive(it->get<bool>());
        }
        if (auto it = node.find("transform"); it != node.end())
            ApplyTransform(*it, Child(path, "transform"), o.GetTransform());
    }

    void ApplyTransform(const Json& node, const std::string& path, Transform& t) {
        if (!node.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(node) + ")");
        CheckKeys(node, path, {"position", "rotation", "scale"});
        if (auto it = node.find("position"); it != node.end())
            t.SetLocalPosition(
                ParseValue(*it, FieldTraits<Vec3>::Type(), Child(path, "position"), nullptr).AsVec3());
        if (auto it = node.find("rotation"); it != node.end())
            t.SetLocalRotation(
                ParseValue(*it, FieldTraits<Quat>::Type(), Child(path, "rotation"), nullptr).AsQuat());
        if (auto it = node.find("scale"); it != node.end())
            t.SetLocalScale(
                ParseValue(*it, FieldTraits<Vec3>::Type(), Child(path, "scale"), nullptr).AsVec3());
    }

    void AddComponent(const Json& node, const std::string& path, SceneObject& o, Scope& scope) {
        if (!node.is_object()) Fail(path, std::string("expected object (found ") + JsonKindName(node) + ")");
        auto typeIt = node.find("type");
        if (typeIt == node.end()) Fail(path, "missing \"type\"");
        std::string typeName = RequireString(*typeIt, Child(path, "type"));
        if (typeName == "Transform")
            Fail(Child(path, "type"), "the transform is set with the \"transform\" key");
        const TypeInfo* info = TypeRegistry::Global().Find(typeName);
        if (!info || info->category != TypeCategory::Component)
            Fail(Child(path, "type"), "unknown component '" + typeName + "'");
        Component& c = o.AddComponent(info->createComponent());
        FillComponent(node, path, c, *info, scope, true);
    }

    /// Sets "enabled" and the fields written in `node` on a component.
    void FillComponent(const Json& node, const std::string& path, Component& c, const TypeInfo& info,
                       Scope& scope, bool skipType) {
        for (auto& [key, value] : node.items()) {
            if (skipType && key == "type") continue;
            std::string fpath = Child(path, key);
            if (key == "enabled") {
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

    /// An override of one object inside a template instance.
    void ApplyPatch(const Json& patch, const std::string& path, SceneObject& o, Scope& scope) {
        if (!patch.is_object())
            Fail(path, std::string("expected object (found ") + JsonKindName(patch) + ")");
        CheckKeys(patch, path, {"name", "tag", "layer", "active", "transform", "components"});
        if (auto it = patch.find("name"); it != patch.end())
            o.SetName(RequireString(*it, Child(path, "name")));
        ApplyProperties(patch, path, o);
        auto it = patch.find("components");
        if (it == patch.end()) return;
        std::string cpath = Child(path, "components");
        if (!it->is_object()) Fail(cpath, std::string("expected object (found ") + JsonKindName(*it) + ")");
        for (auto& [key, fields] : it->items()) {
            std::string kpath = Child(cpath, key);
            // "Type" is the first component of that type, "Type[1]" the second.
            std::string typeName = key;
            int index = 0;
            if (auto open = key.find('['); open != std::string::npos && key.back() == ']') {
                typeName = key.substr(0, open);
                try {
                    index = std::stoi(key.substr(open + 1, key.size() - open - 2));
                } catch (...) {
                    Fail(kpath, "expected \"Type\" or \"Type[index]\"");
                }
            }
            const TypeInfo* info = TypeRegistry::Global().Find(typeName);
            if (!info || info->category != TypeCategory::Component)
                Fail(kpath, "unknown component '" + typeName + "'");
            Component* found = nullptr;
            int seen = 0;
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

    void Record(void* instance, const FieldInfo* field, const Json& j, const std::string& path,
                Scope* scope) {
        Value v = ParseValue(j, *field->type, path, scope);
        _assignments.push_back({instance, field, std::move(v), _file, path});
        if (HasRefs(*field->type)) {
            if (!scope) Fail(path, "references to objects are only possible in scenes and templates");
            CollectRefs(_assignments.back().value, *field->type, path, scope->refs);
        }
    }

    Value ParseValue(const Json& j, const FieldType& t, const std::string& path, Scope* scope) {
        auto expect = [&](const char* what) -> Value {
            Fail(path, std::string("expected ") + what + " (found " + JsonKindName(j) + ")");
        };
        auto number = [&](const Json& n) { return n.get<double>(); };
        auto numbers = [&](std::size_t count, float* out) {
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
                float f[4] = {0, 0, 0, 1};
                if (!(numbers(3, f) || numbers(4, f)))
                    return expect("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
                return Value::FromRgba({f[0], f[1], f[2], f[3]});
            }
            case FieldKind::Enum: {
                const EnumInfo* e = TypeRegistry::Global().FindEnum(t.type);
                if (!e) Fail(path, "the enum " + ReadableTypeName(t.type) + " is not registered");
                if (!j.is_string()) return expect(("a member of " + e->name).c_str());
                std::int64_t n;
                if (!e->Lookup(j.get<std::string>(), n))
                    Fail(path, "unknown member '" + j.get<std::string>() + "' of " + e->name);
                return Value::FromInt(n);
            }
            case FieldKind::List: {
                if (!j.is_array()) return expect("array");
                std::vector<Value> items;
                items.reserve(j.size());
                for (std::size_t i = 0; i < j.size(); ++i)
                    items.push_back(ParseValue(j[i], *t.element, Child(path, i), scope));
                return Value::FromList(std::move(items));
            }
            case FieldKind::Record: {
                const TypeInfo* info = TypeRegistry::Global().Find(t.type);
                if (!info || info->category != TypeCategory::Record)
                    Fail(path, "the record type " + ReadableTypeName(t.type) + " is not registered");
                if (!j.is_object()) return expect(("an object (" + info->name + ")").c_str());
                std::vector<Value> items(info->fields.size());
                for (auto& [key, value] : j.items()) {
                    auto it = std::find_if(info->fields.begin(), info->fields.end(),
                                           [&name = key](auto& f) { return f.name == name; });
                    if (it == info->fields.end())
                        Fail(Child(path, key), "unknown field '" + key + "' of " + info->name);
                    items[static_cast<std::size_t>(it - info->fields.begin())] =
                        ParseValue(value, *it->type, Child(path, key), scope);
                }
                return Value::FromRecord(std::move(items));
            }
            case FieldKind::Reference:
                if (j.is_null()) return Value::FromReference(nullptr);
                if (!j.is_string()) return expect("object path or null");
                return Value::FromPath(j.get<std::string>());
            case FieldKind::Call: {
                std::vector<Value> items;
                if (j.is_null()) {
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
                items.push_back(Value::FromPath(RequireString(*target, Child(path, "target"))));
                items.push_back(Value::FromString(RequireString(*method, Child(path, "method"))));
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
                        Fail(Child(path, "argument"),
                             std::string("expected boolean, number or string (found ") + JsonKindName(*a) +
                                 ")");
                }
                items.push_back(std::move(argument));
                std::string component;
                if (auto c = j.find("component"); c != j.end())
                    component = RequireString(*c, Child(path, "component"));
                items.push_back(Value::FromString(std::move(component)));
                return Value::FromRecord(std::move(items));
            }
            case FieldKind::Template: {
                if (j.is_null()) return Value::FromTemplate(nullptr);
                if (!j.is_string()) return expect("template name or null");
                std::string name = j.get<std::string>();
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
                if (!t.acceptResource || !t.acceptResource(*res))
                    Fail(path, "resource '" + name + "' is not a " + ReadableTypeName(t.type));
                return Value::FromResource(std::move(res));
            }
        }
        Fail(path, "unsupported field type");
    }

  private:
    Object* Locate(const Scope& scope, const std::string& path) {
        if (scope.isTemplate) {
            if (scope.roots.empty()) return nullptr;
            Transform* t = scope.roots.front()->GetTransform().Find(path);
            return t ? &t->GetSceneObject() : nullptr;
        }
        std::string_view p = path;
        auto slash = p.find('/');
        std::string_view rootName = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        for (SceneObject* root : scope.roots)
            if (root->Name() == rootName) {
                if (Transform* t = root->GetTransform().Find(rest)) return &t->GetSceneObject();
                return nullptr;
            }
        return nullptr;
    }

    void Resolve(Scope& scope) {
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
            Object* target = slot.type->accept(at);
            if (!target) Fail(slot.path, "'" + r.path + "' has no " + std::string(slot.type->targetName));
            r.target = target;
            r.pending = false;
        }
        scope.refs.clear();
        _file = outer;
    }

    /// Finds the component a call goes to and checks the method and its argument.
    void ResolveCall(const Scope& scope, RefSlot& slot) {
        auto& items = slot.value->Items();
        Value::Reference& r = items[0].AsReference();
        const std::string method = items[1].AsString();
        const std::string wanted = items[3].AsString();
        auto* object = dynamic_cast<SceneObject*>(Locate(scope, r.path));
        if (!object) Fail(Child(slot.path, "target"), "no object at '" + r.path + "'");
        Component* found = nullptr;
        const MethodInfo* m = nullptr;
        const TypeInfo* foundType = nullptr;
        for (auto& c : object->Components()) {
            if (!c->IsAlive()) continue;
            const TypeInfo* info = TypeRegistry::Global().Find(*c);
            if (!info || (!wanted.empty() && info->name != wanted)) continue;
            if ((m = info->FindMethod(method))) {
                found = c.get();
                foundType = info;
                break;
            }
            if (!wanted.empty()) Fail(Child(slot.path, "method"), wanted + " has no method '" + method + "'");
        }
        if (!found)
            Fail(slot.path, wanted.empty()
                                ? "'" + r.path + "' has no component with a method '" + method + "'"
                                : "'" + r.path + "' has no " + wanted);
        Value& argument = items[2];
        if (!argument.IsNone()) {
            std::string apath = Child(slot.path, "argument");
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
                    if (k == Value::Kind::Int)
                        argument = Value::FromFloat(static_cast<double>(argument.AsInt()));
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

    void ApplyAll() {
        for (Assignment& a : _assignments) {
            try {
                a.field->set(a.instance, a.value);
            } catch (const std::exception& e) {
                throw LoadError{a.file, a.path, std::string("the value was refused: ") + e.what(), true, {}};
            }
        }
        _assignments.clear();
    }

    AssetDatabase& _db;
    Engine& _engine;
    Scene& _scene;
    std::string _file;
    std::vector<std::string> _templateStack;
    std::deque<Assignment> _assignments;
    std::vector<Ref<SceneObject>> _created;
};

// ------------------------------------------------------------------------------------------

Template::Template(std::string name, std::string file, std::unique_ptr<Document> document)
    : _name(std::move(name)), _file(std::move(file)), _document(std::move(document)) {}

Template::~Template() = default;

std::shared_ptr<const Template> Template::Load(std::string_view name) {
    return AssetDatabase::Current().LoadTemplate(name);
}

AssetDatabase::AssetDatabase(Engine& engine) : _engine(engine), _root("assets") {
    // The engine's own resource types are registered here so that no static initialiser is
    // needed to find them.
    SceneList::RegisterType(TypeRegistry::Global());
    TagsAndLayers::RegisterType(TypeRegistry::Global());
    std::error_code ec;
    // Tests and tools run from the source tree; a binary started elsewhere still finds it.
    if (!std::filesystem::is_directory(_root, ec)) _root = std::string(CATCHBACK_SOURCE_DIR) + "/assets";
}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current() {
    return Engine::Current().GetSystem<AssetDatabase>();
}

void AssetDatabase::SetRoot(std::string root) {
    _root = std::move(root);
    _resources.clear();
    _templates.clear();
    _missingTemplates.clear();
}

void AssetDatabase::Fault(const std::string& text) {
    if (_faultSink)
        _faultSink(text);
    else
        Log::Error(text);
}

bool AssetDatabase::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        auto slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == ".." || part.front() == '.') return false;
        for (char c : part) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == ' ' || c == '.' || c == '(' || c == ')';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<const Resource> AssetDatabase::LoadResource(std::string_view name) {
    if (auto it = _resources.find(name); it != _resources.end() && it->second.done)
        return it->second.resource;
    std::string key(name);
    if (!IsSafeName(name)) {
        Fault("resource name '" + key + "' is not a valid resource name");
        _resources[key] = {nullptr, true};
        return nullptr;
    }
    if (_resourcesLoading.count(key)) {
        Fault(_root + "/resources/" + key + ".json: resources refer to each other in a circle");
        return nullptr;
    }
    std::string file = _root + "/resources/" + key + ".json";
    std::string text;
    if (!ReadText(file, text)) {
        Log::Warning("no resource '" + key + "' (" + file + ")");
        _resources[key] = {nullptr, true};
        return nullptr;
    }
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
        made->_resourceName = key;
        Scene& scratch = _engine.ActiveScene();
        AssetBuilder builder(*this, _engine, scratch);
        builder.FillResource(*made, *info, doc, file);
    } catch (const LoadError& e) {
        Fault(e.Text());
        made.reset();
    }
    _resourcesLoading.erase(key);
    _resources[key] = {made, true};
    return made;
}

std::shared_ptr<const Template> AssetDatabase::LoadTemplate(std::string_view name) {
    if (auto it = _templates.find(name); it != _templates.end()) return it->second;
    std::string key(name);
    if (_missingTemplates.count(key)) return nullptr;
    if (!IsSafeName(name)) {
        Fault("template name '" + key + "' is not a valid template name");
        _missingTemplates.insert(key);
        return nullptr;
    }
    std::string file = _root + "/templates/" + key + ".template.json";
    std::string text;
    if (!ReadText(file, text)) {
        Fault(file + ": no such template file");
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

namespace {
/// Opens a batch and, unless committed, drops what the load built: the whole batch when it is
/// the outermost one, else just the objects this load made.
class BatchGuard {
  public:
    BatchGuard(Engine& engine, std::vector<Ref<SceneObject>>& created)
        : _engine(engine), _created(created), _outermost(!engine.InBatch()) {
        _engine.BeginBatch();
    }
    ~BatchGuard() {
        if (_open) Drop();
    }
    void Commit() {
        _open = false;
        _engine.EndBatch();
    }
    void Drop() {
        _open = false;
        if (_outermost) {
            _engine.AbortBatch();
            return;
        }
        for (auto& r : _created)
            if (SceneObject* o = r.Get()) _engine.DestroyImmediate(*o);
        _engine.EndBatch();
    }

  private:
    Engine& _engine;
    std::vector<Ref<SceneObject>>& _created;
    bool _outermost;
    bool _open = true;
};
}  // namespace

std::string AssetDatabase::SceneFile(std::string_view name) const {
    return _root + "/scenes/" + std::string(name) + ".scene.json";
}

bool AssetDatabase::HasSceneFile(std::string_view name) const {
    std::error_code ec;
    return IsSafeName(name) && std::filesystem::is_regular_file(SceneFile(name), ec);
}

bool AssetDatabase::BuildScene(Scene& scene, std::string_view name, bool keep,
                               const std::function<void()>& beforeWake) {
    std::string file = SceneFile(name);
    std::string text;
    if (!IsSafeName(name) || !ReadText(file, text)) {
        Fault(file + ": no such scene file");
        return false;
    }
    AssetBuilder builder(*this, _engine, scene);
    BatchGuard batch(_engine, builder.Created());
    try {
        Json doc = ParseText(text, file);
        builder.BuildSceneObjects(doc, file);
    } catch (const LoadError& e) {
        Fault(e.Text());
        batch.Drop();
        return false;
    }
    if (!keep) {
        batch.Drop();
        return true;
    }
    if (beforeWake) beforeWake();
    batch.Commit();
    return true;
}

SceneObject* AssetDatabase::BuildTemplate(const Template& original, const Vec3* position,
                                          const Quat* rotation, Transform* parent, bool keep) {
    Scene& scene = parent ? parent->GetSceneObject().GetScene() : _engine.ActiveScene();
    AssetBuilder builder(*this, _engine, scene);
    BatchGuard batch(_engine, builder.Created());
    SceneObject* root = nullptr;
    try {
        root = &builder.BuildTemplateInstance(original, parent);
    } catch (const LoadError& e) {
        Fault(e.Text());
        batch.Drop();
        return nullptr;
    }
    if (position && rotation) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    if (!keep) {
        batch.Drop();
        return nullptr;
    }
    Ref<SceneObject> result(root);
    batch.Commit();
    return result.Get();
}

// ------------------------------------------------------------------------------------------ copies

namespace {
void RemapValue(Value& v, const FieldType& type, const std::unordered_map<const Object*, Object*>& map) {
    switch (type.kind) {
        case FieldKind::Reference:
            if (v.GetKind() == Value::Kind::Reference) {
                auto& r = v.AsReference();
                if (auto it = map.find(r.target); it != map.end()) r.target = it->second;
            }
            break;
        case FieldKind::List:
            if (v.GetKind() == Value::Kind::List)
                for (auto& item : v.Items())
                    RemapValue(item, *type.element, map);
            break;
        case FieldKind::Call:
            if (v.GetKind() == Value::Kind::Record && !v.Items().empty()) {
                auto& r = v.Items()[0].AsReference();
                if (auto it = map.find(r.target); it != map.end()) r.target = it->second;
            }
            break;
        case FieldKind::Record:
            if (v.GetKind() == Value::Kind::Record)
                if (const TypeInfo* info = TypeRegistry::Global().Find(type.type))
                    for (std::size_t i = 0; i < v.Items().size() && i < info->fields.size(); ++i)
                        RemapValue(v.Items()[i], *info->fields[i].type, map);
            break;
        default:
            break;
    }
}
}  // namespace

SceneObject* AssetDatabase::Clone(const SceneObject& original, const Vec3* position, const Quat* rotation,
                                  Transform* parent, const Component* find, Component** counterpart) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the original has been destroyed");
        return nullptr;
    }
    Scene& scene = parent ? parent->GetSceneObject().GetScene() : _engine.ActiveScene();
    std::vector<Ref<SceneObject>> created;
    BatchGuard batch(_engine, created);
    std::unordered_map<const Object*, Object*> map;
    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* info;
    };
    std::vector<Pair> pairs;
    std::string failure;

    auto copyTree = [&](auto& self, const SceneObject& src, Transform* under) -> SceneObject* {
        SceneObject& dst =
            _engine.CreateObject(src.Name(), under ? &under->GetSceneObject().GetScene() : &scene);
        created.emplace_back(dst);
        if (under) dst.GetTransform().SetParent(under, false);
        dst.SetTag(src.Tag());
        dst.SetLayer(src.Layer());
        const Transform& st = src.GetTransform();
        Transform& dt = dst.GetTransform();
        dt.SetLocalPosition(st.LocalPosition());
        dt.SetLocalRotation(st.LocalRotation());
        dt.SetLocalScale(st.LocalScale());
        map[&src] = &dst;
        map[&st] = &dt;
        for (auto& c : src.Components()) {
            if (!c->IsAlive() || c.get() == &st) continue;
            const TypeInfo* info = TypeRegistry::Global().Find(*c);
            if (!info || !info->createComponent) {
                failure = std::string(c->TypeName()) + " on '" + src.Name() +
                          "' is not registered, so it cannot be copied";
                return nullptr;
            }
            Component& copy = dst.AddComponent(info->createComponent());
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
                static_cast<Behaviour&>(copy).SetEnabled(b->Enabled());
            map[c.get()] = &copy;
            pairs.push_back({c.get(), &copy, info});
        }
        dst.SetActive(src.ActiveSelf());
        for (Transform* child : st.Children())
            if (child->GetSceneObject().IsAlive() && !self(self, child->GetSceneObject(), &dt))
                return nullptr;
        return &dst;
    };

    SceneObject* root = copyTree(copyTree, original, parent);
    if (root) {
        try {
            for (auto& p : pairs)
                for (auto& f : p.info->fields) {
                    Value v = f.get(static_cast<const void*>(p.from));
                    RemapValue(v, *f.type, map);
                    f.set(static_cast<void*>(p.to), v);
                }
        } catch (const std::exception& e) {
            failure = std::string("a field copy was refused: ") + e.what();
            root = nullptr;
        }
    }
    if (!root) {
        Log::Error("Instantiate of '" + original.Name() + "' failed: " + failure);
        batch.Drop();
        return nullptr;
    }
    Transform& rt = root->GetTransform();
    if (position && rotation)
        rt.SetPositionAndRotation(*position, *rotation);
    else if (!parent)
        rt.SetPositionAndRotation(original.GetTransform().Position(), original.GetTransform().Rotation());
    Ref<Component> found;
    if (find && counterpart)
        if (auto it = map.find(find); it != map.end())
            found = Ref<Component>(static_cast<Component*>(it->second));
    Ref<SceneObject> result(root);
    batch.Commit();
    if (counterpart) *counterpart = found.Get();
    return result.Get();
}

// ------------------------------------------------------------------------------------------ scenes

Scene* AssetDatabase::FindSceneByHandle(std::uint64_t handle) const {
    for (auto& s : _engine.AllScenes())
        if (s->Handle() == handle) return s.get();
    return nullptr;
}

void AssetDatabase::CloseAllExcept(Scene& keep) {
    std::vector<Scene*> close;
    for (auto& s : _engine.AllScenes())
        if (s.get() != &keep && s.get() != &_engine.DontDestroyOnLoadScene()) close.push_back(s.get());
    for (Scene* s : close)
        _engine.CloseScene(*s);
}

Scene* AssetDatabase::LoadSingle(std::string_view name, int buildIndex, Scene* into) {
    Scene& scene = into ? *into : _engine.CreateScene(std::string(name), buildIndex);
    std::uint64_t handle = scene.Handle();
    scene.SetLoaded(false);
    // The old scenes go before the new one wakes, so nothing new sees what is being torn down.
    bool built = BuildScene(scene, name, true, [&] {
        _engine.SetActiveScene(scene);
        CloseAllExcept(scene);
    });
    if (!built) {
        if (!into) _engine.CloseScene(scene);
        return nullptr;
    }
    Scene* s = FindSceneByHandle(handle);
    if (s) s->SetLoaded(true);
    return s;
}

AsyncOperation AssetDatabase::RequestLoad(std::string name, int buildIndex, bool additive) {
    Scene& scene = _engine.CreateScene(name, buildIndex);
    scene.SetLoaded(false);
    Pending p;
    p.load = true;
    p.additive = additive;
    p.name = std::move(name);
    p.sceneHandle = scene.Handle();
    p.frame = _engine.FrameCount();
    p.state = std::make_shared<AsyncOperation::State>();
    _pending.push_back(p);
    return AsyncOperation(p.state);
}

AsyncOperation AssetDatabase::RequestUnload(Scene& scene) {
    Pending p;
    p.load = false;
    p.sceneHandle = scene.Handle();
    p.frame = _engine.FrameCount();
    p.state = std::make_shared<AsyncOperation::State>();
    _pending.push_back(p);
    return AsyncOperation(p.state);
}

void AssetDatabase::OnAfterUpdate() {
    if (_pending.empty()) return;
    std::uint64_t frame = _engine.FrameCount();
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // Done is set only after the work, so that a caller polling it sees the finished state.
        p.state->succeeded = Finish(p);
        p.state->done = true;
    }
}

bool AssetDatabase::Finish(const Pending& p) {
    Scene* scene = FindSceneByHandle(p.sceneHandle);
    if (!scene) return false;  // closed meanwhile (a single load replaced it)
    if (!p.load) {
        int loaded = 0;
        for (auto& s : _engine.AllScenes())
            if (s.get() != &_engine.DontDestroyOnLoadScene()) ++loaded;
        if (loaded <= 1) {
            Log::Error("the last loaded scene '" + scene->Name() + "' cannot be unloaded");
            return false;
        }
        _engine.CloseScene(*scene);
        return true;
    }
    if (!p.additive) return LoadSingle(p.name, scene->BuildIndex(), scene) != nullptr;
    if (!BuildScene(*scene, p.name)) return false;
    // Hooks that ran while it woke may have closed it again.
    scene = FindSceneByHandle(p.sceneHandle);
    if (!scene) return false;
    scene->SetLoaded(true);
    return true;
}

}  // namespace engine
