/*
 * Maps C++ field types to the data format at compile time. Each specialisation offers the same
 * three functions: Type describes the field, ToValue reads it into a Value and FromValue writes it
 * back. Lists and records call the traits or registered accessors of their parts, so nested types
 * work without further code. The conversions report no errors; a value that does not fit mostly
 * ends as an empty or unchanged field, so checks against the FieldType belong before FromValue.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/assets/FieldType.h"
#include "engine/assets/Resource.h"
#include "engine/assets/TypeInfo.h"
#include "engine/assets/Value.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Template;

/// The registered record type for `type`, or nullptr (defined by the registry).
const TypeInfo* FindRegisteredType(std::type_index type);
/// A readable name for a C++ type (the registered name when there is one).
std::string ReadableTypeName(std::type_index type);

/// How a C++ field type maps onto the data format: its FieldType and the conversions to and
/// from Value. Specialised below for every supported type; any other class is a record.
template <class M, class Enable = void>
struct FieldTraits {
    // Class types without a specialisation fall through to here and are treated as records;
    // others, such as raw pointers, stop the build with this message.
    static_assert(std::is_class_v<M>, "this field type is not supported by the data format");
    // Built once on first use and returned by reference, so its address stays valid; the list
    // traits rely on that for their element type.
    static const FieldType& Type() {
        static const FieldType t = FieldType::Of(FieldKind::Record, typeid(M));
        return t;
    }
    // Items follow the order of the registered fields, and FromValue matches them by the same
    // positions. An unregistered type gives an empty record.
    static Value ToValue(const M& m) {
        std::vector<Value> items;
        if (const TypeInfo* info = FindRegisteredType(typeid(M))) {
            items.reserve(info->fields.size());
            for (auto& f : info->fields)
                items.push_back(f.get(&m));
        }
        return Value::FromRecord(std::move(items));
    }
    static void FromValue(const Value& v, M& m) {
        const TypeInfo* info = FindRegisteredType(typeid(M));
        if (!info || v.GetKind() != Value::Kind::Record) return;
        auto& items = v.Items();
        // A shorter record is accepted, and None items are skipped, so fields without a value keep
        // what m already held. With three fields and the items [5, None], only the first field is
        // written.
        for (std::size_t i = 0; i < items.size() && i < info->fields.size(); ++i)
            if (!items[i].IsNone()) info->fields[i].set(&m, items[i]);
    }
};

template <>
struct FieldTraits<bool> {
    static const FieldType& Type() {
        static const FieldType t = FieldType::Of(FieldKind::Bool);
        return t;
    }
    static Value ToValue(bool b) { return Value::FromBool(b); }
    static void FromValue(const Value& v, bool& b) { b = v.AsBool(); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = FieldType::Of(FieldKind::Int);
            f.minInt = static_cast<std::int64_t>(std::numeric_limits<M>::min());
            // FieldType keeps its limits as signed 64-bit numbers, so a larger maximum is cut
            // down. A uint8_t gets 0 to 255, while a uint64_t gets 0 to 9223372036854775807
            // instead of its full range.
            f.maxInt = std::numeric_limits<M>::max() >
                               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                           ? std::numeric_limits<std::int64_t>::max()
                           : static_cast<std::int64_t>(std::numeric_limits<M>::max());
            return f;
        }();
        return t;
    }
    static Value ToValue(M m) { return Value::FromInt(static_cast<std::int64_t>(m)); }
    // The cast makes no range check of its own; the limits in Type describe which values fit M.
    static void FromValue(const Value& v, M& m) { m = static_cast<M>(v.AsInt()); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static const FieldType& Type() {
        static const FieldType t = FieldType::Of(FieldKind::Float);
        return t;
    }
    static Value ToValue(M m) { return Value::FromFloat(static_cast<double>(m)); }
    static void FromValue(const Value& v, M& m) { m = static_cast<M>(v.AsFloat()); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
    static const FieldType& Type() {
        // The enum's C++ type goes along with the kind, because the stored value is a plain number
        // and does not tell which enum it belongs to.
        static const FieldType t = FieldType::Of(FieldKind::Enum, typeid(M));
        return t;
    }
    static Value ToValue(M m) { return Value::FromInt(static_cast<std::int64_t>(m)); }
    static void FromValue(const Value& v, M& m) { m = static_cast<M>(v.AsInt()); }
};

// The kind name is used three times: String gives FieldKind::String, Value::FromString and
// Value::AsString. A type can use this macro only if all three exist under one name.
#define CATCHBACK_SIMPLE_FIELD_TRAITS(CppType, KindName)                            \
    template <>                                                                     \
    struct FieldTraits<CppType> {                                                   \
        static const FieldType& Type() {                                            \
            static const FieldType t = FieldType::Of(FieldKind::KindName);          \
            return t;                                                               \
        }                                                                           \
        static Value ToValue(const CppType& m) { return Value::From##KindName(m); } \
        static void FromValue(const Value& v, CppType& m) { m = v.As##KindName(); } \
    };
CATCHBACK_SIMPLE_FIELD_TRAITS(std::string, String)
CATCHBACK_SIMPLE_FIELD_TRAITS(Vec2, Vec2)
CATCHBACK_SIMPLE_FIELD_TRAITS(Vec3, Vec3)
CATCHBACK_SIMPLE_FIELD_TRAITS(Quat, Quat)
CATCHBACK_SIMPLE_FIELD_TRAITS(Rgba, Rgba)
#undef CATCHBACK_SIMPLE_FIELD_TRAITS

template <class E>
struct FieldTraits<std::vector<E>> {
    static const FieldType& Type() {
        // Points at the element's static FieldType, so lists of lists describe themselves level by
        // level.
        static const FieldType t =
            FieldType::Of(FieldKind::List, typeid(std::vector<E>), &FieldTraits<E>::Type());
        return t;
    }
    static Value ToValue(const std::vector<E>& list) {
        std::vector<Value> items;
        items.reserve(list.size());
        for (const E& e : list)
            items.push_back(FieldTraits<E>::ToValue(e));
        return Value::FromList(std::move(items));
    }
    // Replaces the whole list instead of merging. Each element starts from its own defaults, so a
    // record item that leaves out a field gets the default and not a value from the old list.
    static void FromValue(const Value& v, std::vector<E>& list) {
        list.clear();
        list.reserve(v.Items().size());
        for (const Value& item : v.Items()) {
            E e{};
            FieldTraits<E>::FromValue(item, e);
            list.push_back(std::move(e));
        }
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    // Turns the object a reference names into the one to store, or nullptr when it does not fit.
    // For a component type, naming a scene object is enough: its component of type T is looked up.
    // Naming a fitting component directly works too.
    static Object* Accept(Object* candidate) {
        if (!candidate) return nullptr;
        // The compile-time branch keeps GetComponent from being instantiated with SceneObject,
        // which is not a component.
        if constexpr (std::is_same_v<T, SceneObject>) {
            return dynamic_cast<SceneObject*>(candidate);
        } else {
            if (auto* object = dynamic_cast<SceneObject*>(candidate)) {
                T* found = object->GetComponent<T>();
                // T may be an interface that does not derive from Object, so the way back to
                // Object needs a run-time cast.
                return found ? dynamic_cast<Object*>(found) : nullptr;
            }
            return dynamic_cast<T*>(candidate) ? candidate : nullptr;
        }
    }
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = FieldType::Of(FieldKind::Reference, typeid(T));
            f.accept = &Accept;
            // The name is looked up once, at the first call of Type, and kept from then on.
            static const std::string name = ReadableTypeName(typeid(T));
            f.targetName = name;
            return f;
        }();
        return t;
    }
    static Value ToValue(const Ref<T>& r) {
        T* target = r.Get();
        Object* object = nullptr;
        if (target) {
            // A T derived from Object converts directly; for an interface the cast finds the
            // Object part of the same instance. A reference whose target is gone is stored as
            // null.
            if constexpr (std::is_base_of_v<Object, T>)
                object = target;
            else
                object = dynamic_cast<Object*>(target);
        }
        return Value::FromReference(object);
    }
    static void FromValue(const Value& v, Ref<T>& r) {
        // No component search happens here, unlike in Accept. A scene object given for a component
        // reference would leave it empty, so the value must already hold the object Accept
        // returned.
        Object* target = v.AsReference().target;
        r = Ref<T>(target ? dynamic_cast<T*>(target) : nullptr);
    }
};

template <>
struct FieldTraits<std::shared_ptr<const Template>> {
    static const FieldType& Type() {
        static const FieldType t = FieldType::Of(FieldKind::Template);
        return t;
    }
    static Value ToValue(const std::shared_ptr<const Template>& t) { return Value::FromTemplate(t); }
    static void FromValue(const Value& v, std::shared_ptr<const Template>& t) { t = v.AsTemplate(); }
};

template <class R>
struct FieldTraits<std::shared_ptr<const R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f = FieldType::Of(FieldKind::Resource, typeid(R));
            // The lambda captures nothing, since R is fixed by the type. Classes derived from R
            // are accepted too.
            f.acceptResource = [](const Resource& r) { return dynamic_cast<const R*>(&r) != nullptr; };
            return f;
        }();
        return t;
    }
    static Value ToValue(const std::shared_ptr<const R>& r) { return Value::FromResource(r); }
    static void FromValue(const Value& v, std::shared_ptr<const R>& r) {
        // A resource of another type gives an empty pointer, so the field never holds a wrongly
        // typed one.
        r = std::dynamic_pointer_cast<const R>(v.AsResource());
    }
};

/// A call is held as a record of [target component, method name, argument].
template <>
struct FieldTraits<ComponentCall> {
    static const FieldType& Type() {
        static const FieldType t = FieldType::Of(FieldKind::Call);
        return t;
    }
    static Value ToValue(const ComponentCall& c) {
        std::vector<Value> items;
        items.push_back(Value::FromReference(c.Target().Get()));
        items.push_back(Value::FromString(c.Method()));
        // An absent argument is still added, as None, so the record always has three items.
        // ComponentCall::Invoke takes None as the sign to pass the caller's argument instead.
        items.push_back(c.Argument());
        return Value::FromRecord(std::move(items));
    }
    static void FromValue(const Value& v, ComponentCall& c) {
        auto& items = v.Items();
        // The three items are read by position with no check of their number, so the value must
        // have the shape ToValue makes. A target that is not a component leaves the call unset.
        Object* target = items[0].AsReference().target;
        c = ComponentCall(Ref<Component>(target ? dynamic_cast<Component*>(target) : nullptr),
                          items[1].AsString(), items[2]);
    }
};

}  // namespace engine
