#include "engine/assets/Resources.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Log.h"

namespace engine {

std::shared_ptr<const Resource> Resources::LoadAny(std::string_view name) { return AssetDatabase::Current().LoadResource(name); }

std::shared_ptr<const Resource> Resources::LoadOfType(std::string_view name, std::type_index expected) {
    auto r = AssetDatabase::Current().LoadResource(name);
    if (r && std::type_index(typeid(*r)) != expected) {
        // A derived class still converts; the caller's cast decides, this only explains an empty result.
        Log::Warning("resource '" + std::string(name) + "' may not be of the requested type");
    }
    return r;
}

}  // namespace engine
