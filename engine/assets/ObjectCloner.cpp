/*
 * Copies a live object tree in two passes inside a BuildBatch. The first pass creates the objects
 * and components and records in a map which copy stands for which original. The second copies the
 * registered fields, passing each value through RemapValue so that references into the original
 * tree are redirected by that map. The batch is committed only after the root is placed, and
 * dropped if either pass fails.
 */
#include "engine/assets/ObjectCloner.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/BuildBatch.h"
#include "engine/assets/FieldTraits.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Rewrites in place the references held in a field value, descending into lists and records. A
// target that is not in the map lies outside the copied tree and is kept, so the copy shares it
// with the original.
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
            // A call's first item is its target reference; the items after it are left as they
            // are.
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

SceneObject* ObjectCloner::Clone(const SceneObject& original, const Vec3* position, const Quat* rotation,
                                 Transform* parent, const Component* find, Component** counterpart) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the original has been destroyed");
        return nullptr;
    }
    Scene& scene = parent ? parent->GetSceneObject().GetScene() : _engine.ActiveScene();
    std::vector<Ref<SceneObject>> created;
    BuildBatch batch(_engine, created);
    std::unordered_map<const Object*, Object*> map;
    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* info;
    };
    // Filled by the first pass and read by the second, since a field may refer to an object or
    // component that is created later in the walk.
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
        // Transforms are mapped too, so that references to them are redirected and `find` may be
        // one.
        map[&st] = &dt;
        for (auto& c : src.Components()) {
            // The new object already has its own transform, whose pose was copied above, so adding
            // another is skipped.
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
        // Set once the components are attached and before the children are copied.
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
        // A null root comes either from an unregistered component type or from a field that threw;
        // both have filled `failure` by now.
        Log::Error("Instantiate of '" + original.Name() + "' failed: " + failure);
        batch.Drop();
        return nullptr;
    }
    Transform& rt = root->GetTransform();
    // With a parent and no given pose, the copied local pose stands. Without a parent, the local
    // pose would lose the offset of the original's own parent: for an original at local x = 1
    // under an unrotated, unscaled parent at x = 10, the copy is moved from 1 to 11.
    if (position && rotation)
        rt.SetPositionAndRotation(*position, *rotation);
    else if (!parent)
        rt.SetPositionAndRotation(original.GetTransform().Position(), original.GetTransform().Rotation());
    // Stays empty when `find` is not part of the copied tree. The cast holds because components
    // are mapped only to components.
    Ref<Component> found;
    if (find && counterpart)
        if (auto it = map.find(find); it != map.end())
            found = Ref<Component>(static_cast<Component*>(it->second));
    // Both results are held as Ref across Commit and read back only afterwards, instead of keeping
    // raw pointers over that call.
    Ref<SceneObject> result(root);
    batch.Commit();
    if (counterpart) *counterpart = found.Get();
    return result.Get();
}

}  // namespace engine
