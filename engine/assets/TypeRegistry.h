#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeInfo.h"

namespace engine {

class Component;

/// Every class the data files can name: components, settings assets (resources), records and
/// enums. Types are facts of the program, so there is one registry per process; registering a
/// class again is harmless.
class TypeRegistry {
  public:
    /// The process's registry.
    static TypeRegistry& Global();

    /// Registers a component class under its data name; chain Order/Field/Method on the result.
    template <class T>
    TypeBuilder<T> AddComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        TypeInfo& info = Add(std::move(name), TypeCategory::Component, typeid(T));
        if (!info.createComponent) info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        SceneObject::SetFrameHooks(typeid(T), FrameHooksOf<T>());
        return TypeBuilder<T>(info);
    }
    /// Registers a settings asset class (derived from Resource).
    template <class T>
    TypeBuilder<T> AddResource(std::string name) {
        static_assert(std::is_base_of_v<Resource, T> && std::is_default_constructible_v<T>);
        TypeInfo& info = Add(std::move(name), TypeCategory::Resource, typeid(T));
        if (!info.createResource) info.createResource = [] { return std::shared_ptr<Resource>(new T()); };
        return TypeBuilder<T>(info);
    }
    /// Registers a plain record (a struct used as a field or list element).
    template <class T>
    TypeBuilder<T> AddRecord(std::string name) {
        static_assert(std::is_default_constructible_v<T>);
        return TypeBuilder<T>(Add(std::move(name), TypeCategory::Record, typeid(T)));
    }
    /// Registers an enum by member names.
    template <class E>
    void AddEnum(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
        std::vector<std::pair<std::string, std::int64_t>> list;
        for (auto& m : members)
            list.emplace_back(m.first, static_cast<std::int64_t>(m.second));
        AddEnumInfo(std::move(name), typeid(E), std::move(list));
    }

    /// A registered class by data name, or nullptr.
    const TypeInfo* Find(std::string_view name) const;
    /// A registered class by C++ type, or nullptr.
    const TypeInfo* Find(std::type_index type) const;
    /// The registered class of a live component (its dynamic type), or nullptr.
    const TypeInfo* Find(const Component& component) const;
    /// The component class written as the object block `key` ("rect"), or nullptr.
    const TypeInfo* FindByObjectKey(std::string_view key) const;
    /// A registered enum by C++ type, or nullptr.
    const EnumInfo* FindEnum(std::type_index type) const;
    /// Every registered class, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }

    /// Calls a registered method of the component by name; false (and an error logged) when the
    /// class has no such method or the argument does not fit.
    bool Invoke(Component& target, std::string_view method, const Value& argument = {}) const;

  private:
    TypeInfo& Add(std::string name, TypeCategory category, std::type_index type);
    void AddEnumInfo(std::string name, std::type_index type,
                     std::vector<std::pair<std::string, std::int64_t>> members);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::vector<std::unique_ptr<EnumInfo>> _enums;
    std::unordered_map<std::type_index, EnumInfo*> _enumsByType;
};

}  // namespace engine

#define CATCHBACK_ASSETS_CONCAT2(a, b) a##b
#define CATCHBACK_ASSETS_CONCAT(a, b) CATCHBACK_ASSETS_CONCAT2(a, b)

/// Registers a class at program start by calling its static `RegisterType(TypeRegistry&)`.
/// Put it in the class's .cpp, at namespace scope.
#define CATCHBACK_REGISTER_TYPE(Type)                                                    \
    static const bool CATCHBACK_ASSETS_CONCAT(catchbackTypeRegistered_, __LINE__) = [] { \
        Type::RegisterType(::engine::TypeRegistry::Global());                            \
        return true;                                                                     \
    }()
