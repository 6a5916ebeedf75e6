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
        auto any = LoadAny(name);
        auto typed = std::dynamic_pointer_cast<const T>(any);
        if (any && !typed) ReportMistyped(name, *any, typeid(T));
        return typed;
    }
    /// The resource of that name, whatever its type; empty when missing or faulty.
    static std::shared_ptr<const Resource> LoadAny(std::string_view name);

  private:
    static void ReportMistyped(std::string_view name, const Resource& found, std::type_index expected);
};

}  // namespace engine
