#pragma once

#include <memory>
#include <string_view>
#include <typeindex>

#include "engine/assets/Resource.h"

namespace engine {

/// Settings assets by resource name (`assets/resources/<name>.json`), parsed once per engine and
/// cached.
class Resources {
public:
    /// The resource of that name when it is a T; empty when it is missing, faulty or of another
    /// type.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<const T>(LoadOfType(name, typeid(T)));
    }
    /// The resource of that name, whatever its type; empty when missing or faulty.
    static std::shared_ptr<const Resource> LoadAny(std::string_view name);

private:
    static std::shared_ptr<const Resource> LoadOfType(std::string_view name, std::type_index expected);
};

}  // namespace engine
