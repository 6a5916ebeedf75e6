/*
 * Records file and JSON pointer for components and field values, keyed by component address, and
 * turns them into text for fault messages.
 */
#include "engine/assets/BuildOrigins.h"

namespace engine {

std::string BuildOrigins::Where(const Component& component, std::string_view field) const {
    if (!field.empty()) {
        auto f = _fields.find(std::make_pair(&component, std::string(field)));
        if (f != _fields.end()) return f->second.first + ": " + f->second.second;
    }
    auto c = _components.find(&component);
    if (c == _components.end()) return {};
    std::string at = c->second.first + ": " + c->second.second;
    // For a field with no stored value, an entry at "/objects/0" and the field "speed" give
    // "/objects/0/speed", the place where it would be written.
    if (!field.empty()) at += "/" + std::string(field);
    return at;
}

void BuildOrigins::AddComponent(const Component& component, const std::string& file, std::string pointer) {
    _components[&component] = {file, std::move(pointer)};
}

void BuildOrigins::AddField(const Component& component, std::string_view field, const std::string& file,
                            std::string pointer) {
    _fields[std::make_pair(&component, std::string(field))] = {file, std::move(pointer)};
}

}  // namespace engine
