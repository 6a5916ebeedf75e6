/*
 * Holds the classes and enums that data files can name, and calls component methods by name.
 * Registration goes through Add or AddEnumInfo, which own each entry and index it by type, and
 * classes also by name. The Find functions read those indexes, and Invoke builds on them to check
 * an argument before passing it on.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    // Built on the first call, so classes registering themselves during static initialization find
    // it ready whatever order their files run in.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, TypeCategory category, std::type_index type) {
    // The type is checked before the name, so registering a class again returns its existing entry
    // and drops the new name and category.
    if (auto it = _byType.find(type); it != _byType.end()) return *it->second;
    if (auto it = _byName.find(name); it != _byName.end()) {
        // Two classes under one data name would make files ambiguous; the first keeps it and the
        // second is registered under a name no file can reach.
        Log::Error("the type name '" + name + "' is registered twice; the second class is ignored by files");
        // Only the name changes: the class keeps its own entry, so lookups by type, and with them
        // Invoke, still find it.
        name = "#duplicate " + name;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->category = category;
    info->type = type;
    // The entry lives on the heap, so this address stays valid as _types grows; both maps and the
    // TypeBuilder keep it.
    TypeInfo& ref = *info;
    _byName[ref.name] = &ref;
    _byType[type] = &ref;
    _types.push_back(std::move(info));
    return ref;
}

void TypeRegistry::AddEnumInfo(std::string name, std::type_index type,
                               std::vector<std::pair<std::string, std::int64_t>> members) {
    if (_enumsByType.count(type)) return;
    auto info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    info->type = type;
    info->members = std::move(members);
    _enumsByType[type] = info.get();
    _enums.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const Component& component) const {
    return Find(std::type_index(typeid(component)));
}

const TypeInfo* TypeRegistry::FindByObjectKey(std::string_view key) const {
    // Classes without a block have an empty objectKey, so an empty key would otherwise match the
    // first of them.
    if (key.empty()) return nullptr;
    for (auto& t : _types)
        if (t->objectKey == key) return t.get();
    return nullptr;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enumsByType.find(type);
    return it == _enumsByType.end() ? nullptr : it->second;
}

// Compares kinds strictly, except that an Int also fits a Float parameter: 3 passes for a float,
// but 3.0 fails for an int. Enums arrive as integers.
static bool ArgumentFits(const FieldType& type, const Value& v) {
    switch (type.kind) {
        case FieldKind::Bool:
            return v.GetKind() == Value::Kind::Bool;
        case FieldKind::Int:
        case FieldKind::Enum:
            return v.GetKind() == Value::Kind::Int;
        case FieldKind::Float:
            return v.GetKind() == Value::Kind::Float || v.GetKind() == Value::Kind::Int;
        case FieldKind::String:
            return v.GetKind() == Value::Kind::String;
        default:
            return false;
    }
}

bool TypeRegistry::Invoke(Component& target, std::string_view method, const Value& argument) const {
    const TypeInfo* info = Find(target);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("'" + std::string(target.TypeName()) + "' has no method '" + std::string(method) +
                   "' to call by name");
        return false;
    }
    Value arg = argument;
    // A None argument skips the check, and the invoker then passes a default value such as false
    // or 0. A method without a parameter ignores whatever was given.
    if (m->argument && !arg.IsNone()) {
        if (!ArgumentFits(*m->argument, arg)) {
            Log::Error("the argument does not fit " + info->name + "." + m->name);
            return false;
        }
        // AsFloat throws on a value holding an Int, so 2 becomes 2.0 first.
        if (m->argument->kind == FieldKind::Float && arg.GetKind() == Value::Kind::Int)
            arg = Value::FromFloat(static_cast<double>(arg.AsInt()));
    }
    m->invoke(target, arg);
    return true;
}

const TypeInfo* FindRegisteredType(std::type_index type) {
    return TypeRegistry::Global().Find(type);
}

std::string ReadableTypeName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(type)) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates its result with malloc; on failure the pointer is null, which free
    // accepts.
    std::free(demangled);
    // Keeps what follows the last "::", so "engine::Mover" becomes "Mover".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
