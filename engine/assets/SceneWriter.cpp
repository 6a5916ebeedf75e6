/*
 * Turns live objects back into the JSON text of a scene or template. WriteScene and WriteTemplate
 * each set up a Writer with the tree's roots; WriteObject walks an object, its components and its
 * children, and ToJson converts each field value by its declared kind. References become paths, or
 * null when the target lies outside the written tree. The JSON type keeps keys in insertion order,
 * so the order of the assignments in WriteObject is the order in the file.
 */
#include "engine/assets/SceneWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TagsAndLayers.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/NumberText.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

/// The shortest decimal that reads back as the same float (0.1f is written 0.1, not
/// 0.10000000149011612).
double Tidy(float f) {
    if (f == 0.0f) return 0.0;  // also turns -0 into 0
    char buf[32];
    // One byte is held back for the terminator that strtod needs.
    char* end = NumberText::WriteShortest(buf, buf + sizeof(buf) - 1, f);
    if (!end) return f;
    *end = '\0';
    // Parsed as a double on purpose: the double nearest to 0.1 is dumped as 0.1, while a widened
    // float would show its extra digits.
    return std::strtod(buf, nullptr);
}

/// Euler angles drift by a few millionths of a degree through a quaternion; rounding keeps a
/// written file stable when it is loaded and written again.
double TidyAngle(float degrees) {
    // Four decimals are kept: 89.99999 becomes 90 and 45.12346 becomes 45.1235.
    return Tidy(static_cast<float>(std::round(degrees * 1e4) / 1e4));
}

Json Angles(const Quat& q) {
    Vec3 e = q.EulerAngles();
    return Json::array({TidyAngle(e.x), TidyAngle(e.y), TidyAngle(e.z)});
}

// Keeps a reference to the vector of roots, not a copy, so the vector has to live as long as the
// Writer.
class Writer {
  public:
    Writer(const std::vector<SceneObject*>& roots, bool relativeToRoot)
        : _roots(roots), _relative(relativeToRoot) {}

    // Tag, layer, active and enabled are written only when they differ from their defaults; the
    // transform and the fields of registered components are written even at default values.
    Json WriteObject(const SceneObject& o) const {
        Json j;
        j["name"] = o.Name();
        if (o.Tag() != "Untagged") j["tag"] = o.Tag();
        if (o.Layer() != 0) {
            std::string_view name =
                Engine::HasCurrent() ? TagsAndLayers::Current().LayerName(o.Layer()) : std::string_view{};
            // Without a current engine, or for a layer that has no name, the number itself is
            // written.
            if (name.empty())
                j["layer"] = o.Layer();
            else
                j["layer"] = std::string(name);
        }
        if (!o.ActiveSelf()) j["active"] = false;
        const Transform& t = o.GetTransform();
        Json tr = Json::object();
        tr["position"] = Vec(t.LocalPosition());
        tr["rotation"] = Angles(t.LocalRotation());
        tr["scale"] = Vec(t.LocalScale());
        j["transform"] = tr;
        // Components that files write as a block of the object ("rect") come next, keyed by
        // their fields without the underscore.
        for (auto& c : o.Components()) {
            // The transform already has its own key, and dead components are left out so that
            // loading does not bring them back.
            if (!c->IsAlive() || c.get() == &t) continue;
            const TypeInfo* info = TypeRegistry::Global().Find(*c);
            // The first live component takes the block key; a key already in the object is not
            // overwritten.
            if (!info || info->objectKey.empty() || j.contains(info->objectKey)) continue;
            Json block = Json::object();
            // Cuts the first character, so "_size" becomes "size". An empty name is taken from 0,
            // because substr(1) on it would throw.
            for (auto& f : info->fields)
                block[f.name.substr(f.name.empty() ? 0 : 1)] =
                    ToJson(f.get(static_cast<const void*>(c.get())), *f.type);
            j[info->objectKey] = std::move(block);
        }
        Json components = Json::array();
        for (auto& c : o.Components()) {
            if (!c->IsAlive() || c.get() == &t) continue;
            const TypeInfo* info = TypeRegistry::Global().Find(*c);
            // Block components belong to the loop above, and a class without registered type
            // information has no field list to write from.
            if (!info || !info->objectKey.empty()) continue;
            Json jc;
            jc["type"] = info->name;
            // Only a Behaviour has an enabled flag; the cast gives nullptr for other components,
            // and the key is left out.
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->Enabled()) jc["enabled"] = false;
            for (auto& f : info->fields)
                jc[f.name] = ToJson(f.get(static_cast<const void*>(c.get())), *f.type);
            components.push_back(std::move(jc));
        }
        if (!components.empty()) j["components"] = std::move(components);
        if (t.ChildCount() > 0) {
            Json children = Json::array();
            for (Transform* child : t.Children())
                if (child->GetSceneObject().IsAlive())
                    children.push_back(WriteObject(child->GetSceneObject()));
            j["children"] = std::move(children);
        }
        return j;
    }

  private:
    static Json Vec(const Vec3& v) { return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

    /// The path that finds `o` from the written tree's root, or false when it is outside.
    bool PathOf(const SceneObject& o, std::string& out) const {
        std::vector<const SceneObject*> chain;
        for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
            chain.push_back(&t->GetSceneObject());
        // The chain starts with the object itself, so it is never empty and its last entry is the
        // topmost ancestor, the one to look for among the roots.
        const SceneObject* top = chain.back();
        bool inside = false;
        for (SceneObject* r : _roots)
            inside = inside || r == top;
        if (!inside) return false;
        out.clear();
        // A template's paths start below its root; a scene's start with the root's name.
        std::size_t first = _relative ? chain.size() - 1 : chain.size();
        // The chain runs from the object upwards, so it is read backwards. For Hand under Arm
        // under Root it holds {Hand, Arm, Root}: a scene gives Root/Arm/Hand, a template starts at
        // 2 and gives Arm/Hand. For a template's root itself nothing is appended, yet the result
        // is still true.
        for (std::size_t i = first; i-- > 0;) {
            if (!out.empty()) out += '/';
            out += chain[i]->Name();
        }
        return true;
    }

    Json WriteReference(engine::Object* target) const {
        if (!target) return nullptr;
        const SceneObject* o = dynamic_cast<SceneObject*>(target);
        // A component has no path of its own, so the path of its object stands for it.
        if (!o)
            if (auto* c = dynamic_cast<Component*>(target)) o = &c->GetSceneObject();
        std::string path;
        if (!o || !PathOf(*o, path)) return nullptr;
        return path;
    }

    // The declared type picks the accessor, so the value must hold that kind. Lists and records
    // call this again for their items.
    Json ToJson(const Value& v, const FieldType& type) const {
        switch (type.kind) {
            case FieldKind::Bool:
                return v.AsBool();
            case FieldKind::Int:
                return v.AsInt();
            case FieldKind::Float: {
                double d = v.AsFloat();
                float f = static_cast<float>(d);
                // A value that survives the trip through float is treated as one and shortened:
                // 0.10000000149011612 is written as 0.1. A double that needs its full precision is
                // written unchanged.
                return static_cast<double>(f) == d ? Tidy(f) : d;
            }
            case FieldKind::String:
                return v.AsString();
            case FieldKind::Vec2:
                return Json::array({Tidy(v.AsVec2().x), Tidy(v.AsVec2().y)});
            case FieldKind::Vec3:
                return Vec(v.AsVec3());
            case FieldKind::Quat:
                return Angles(v.AsQuat());
            case FieldKind::Rgba: {
                Rgba c = v.AsRgba();
                return Json::array({Tidy(c.r), Tidy(c.g), Tidy(c.b), Tidy(c.a)});
            }
            case FieldKind::Enum: {
                // A number without a registered name is written as the number, so the value is not
                // lost.
                if (const EnumInfo* e = TypeRegistry::Global().FindEnum(type.type))
                    if (auto name = e->NameOf(v.AsInt()); !name.empty()) return std::string(name);
                return v.AsInt();
            }
            case FieldKind::List: {
                Json a = Json::array();
                for (auto& item : v.Items())
                    a.push_back(ToJson(item, *type.element));
                return a;
            }
            case FieldKind::Record: {
                Json r = Json::object();
                // Items match the registered fields by position, and the loop stops at the shorter
                // of the two. Items without a value are left out; an unregistered record gives an
                // empty object.
                if (const TypeInfo* info = TypeRegistry::Global().Find(type.type))
                    for (std::size_t i = 0; i < v.Items().size() && i < info->fields.size(); ++i)
                        if (!v.Items()[i].IsNone())
                            r[info->fields[i].name] = ToJson(v.Items()[i], *info->fields[i].type);
                return r;
            }
            case FieldKind::Reference:
                return WriteReference(v.AsReference().target);
            case FieldKind::Template:
                return v.AsTemplate() ? Json(v.AsTemplate()->Name()) : Json(nullptr);
            case FieldKind::Resource:
                return v.AsResource() ? Json(v.AsResource()->ResourceName()) : Json(nullptr);
            case FieldKind::Call: {
                // A call holds three items in fixed order: target, method name, argument. Without
                // a target inside the written tree or without a method name the whole call becomes
                // null.
                auto& items = v.Items();
                Json target = WriteReference(items[0].AsReference().target);
                if (target.is_null() || items[1].AsString().empty()) return nullptr;
                Json call;
                call["target"] = target;
                // The path leads only to an object, so the class name tells which of its
                // components is called. A target that is the object itself gets no such key.
                if (auto* c = dynamic_cast<Component*>(items[0].AsReference().target))
                    if (const TypeInfo* info = TypeRegistry::Global().Find(*c))
                        call["component"] = info->name;
                call["method"] = items[1].AsString();
                const Value& arg = items[2];
                // Here the value's own kind decides, not a declared type; for kinds not listed the
                // argument key is left out.
                switch (arg.GetKind()) {
                    case Value::Kind::Bool:
                        call["argument"] = arg.AsBool();
                        break;
                    case Value::Kind::Int:
                        call["argument"] = arg.AsInt();
                        break;
                    case Value::Kind::Float:
                        call["argument"] = arg.AsFloat();
                        break;
                    case Value::Kind::String:
                        call["argument"] = arg.AsString();
                        break;
                    default:
                        break;
                }
                return call;
            }
        }
        return nullptr;
    }

    const std::vector<SceneObject*>& _roots;
    bool _relative;
};

}  // namespace

std::string SceneWriter::WriteScene(const Scene& scene) {
    // False makes reference paths start with a root's name, since a scene can have several roots.
    Writer w(scene.RootObjects(), false);
    Json objects = Json::array();
    for (SceneObject* root : scene.RootObjects())
        objects.push_back(w.WriteObject(*root));
    Json doc;
    doc["objects"] = std::move(objects);
    return doc.dump(4) + "\n";
}

std::string SceneWriter::WriteTemplate(const SceneObject& root) {
    // The cast only fits the Writer's vector type: the roots are compared with other pointers and
    // not changed through it.
    std::vector<SceneObject*> roots{const_cast<SceneObject*>(&root)};
    Writer w(roots, true);
    return w.WriteObject(root).dump(4) + "\n";
}

}  // namespace engine
