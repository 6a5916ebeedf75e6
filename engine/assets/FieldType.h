#pragma once

#include <cstdint>
#include <string_view>
#include <typeindex>

namespace engine {

class Object;
class Resource;

/// What a field holds, as the data format sees it.
enum class FieldKind : std::uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Rgba,
    Enum,
    List,
    Record,
    Reference,
    Template,
    Resource,
    Call,
};

/// The data-side type of a field: its kind and, where the kind needs one, the C++ type it names
/// (enum, record, resource or reference target) and the list element type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    /// Enum, record or resource type; the reference target for references.
    std::type_index type = typeid(void);
    /// The element type of a list.
    const FieldType* element = nullptr;
    /// Range of an integer field.
    std::int64_t minInt = 0;
    std::int64_t maxInt = 0;
    /// For references: the object or component of the field's target type found on `candidate`
    /// (a scene object or a component), or nullptr when it has none.
    Object* (*accept)(Object* candidate) = nullptr;
    /// For resources: whether a loaded resource is of the field's type (or derived from it).
    bool (*acceptResource)(const Resource& candidate) = nullptr;
    /// For references: the target's readable class name (for messages).
    std::string_view targetName;

    /// A type of that kind.
    static FieldType Of(FieldKind kind, std::type_index type = typeid(void),
                        const FieldType* element = nullptr) {
        FieldType t;
        t.kind = kind;
        t.type = type;
        t.element = element;
        return t;
    }
};

}  // namespace engine
