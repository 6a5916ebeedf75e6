#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/FieldType.h"
#include "engine/assets/Value.h"

namespace engine {

class Component;
class Resource;

/// One editor-set field: its name as in the code, its data type and how to store and read it.
/// `set` and `get` take the instance as registered: a Component*, a Resource* or a record's own
/// address.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    /// A reference, template or resource the class cannot work without: a scene or template
    /// that leaves it empty is refused.
    bool required = false;
    std::function<void(void* instance, const Value& value)> set;
    std::function<Value(const void* instance)> get;
};

/// A method that buttons and toggles call by name; `argument` is null for a method without one.
struct MethodInfo {
    std::string name;
    const FieldType* argument = nullptr;
    std::function<void(Component& target, const Value& argument)> invoke;
};

/// An enum known by member names.
struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::pair<std::string, std::int64_t>> members;

    /// The member's value, or false when the name is not a member.
    bool Lookup(std::string_view member, std::int64_t& out) const {
        for (auto& m : members)
            if (m.first == member) {
                out = m.second;
                return true;
            }
        return false;
    }
    /// The first member name with that value, or empty.
    std::string_view NameOf(std::int64_t value) const {
        for (auto& m : members)
            if (m.second == value) return m.first;
        return {};
    }
};

/// What a class registered with the loader is.
enum class TypeCategory : std::uint8_t { Component, Resource, Record };

/// A registered class: its data name, category, execution order, fields and methods.
struct TypeInfo {
    std::string name;
    TypeCategory category = TypeCategory::Component;
    std::type_index type = typeid(void);
    int order = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// A key that stands for this component on an object in data files ("rect": {...}), with the
    /// fields written without their leading underscore; empty when there is none.
    std::string objectKey;
    /// Components an object must carry for this one to work; the loader adds those missing
    /// before this one.
    std::vector<std::type_index> required;
    /// Makes a default-constructed component (components only).
    std::function<std::unique_ptr<Component>()> createComponent;
    /// Makes a default-constructed resource (resources only).
    std::function<std::shared_ptr<Resource>()> createResource;

    /// The field of that name, or nullptr.
    const FieldInfo* FindField(std::string_view fieldName) const {
        for (auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    /// The method of that name, or nullptr.
    const MethodInfo* FindMethod(std::string_view methodName) const {
        for (auto& m : methods)
            if (m.name == methodName) return &m;
        return nullptr;
    }
};

}  // namespace engine
