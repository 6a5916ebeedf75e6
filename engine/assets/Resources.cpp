/*
 * Fetches resources by name from the current asset database and words the warning for one of an
 * unexpected type.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldTraits.h"
#include "engine/runtime/Log.h"

namespace engine {

std::shared_ptr<const Resource> Resources::LoadAny(std::string_view name) {
    return AssetDatabase::Current().LoadResource(name);
}

void Resources::ReportMistyped(std::string_view name, const Resource& found, std::type_index expected) {
    // Resource is polymorphic, so typeid names the object's actual class.
    Log::Warning("resource '" + std::string(name) + "' is a " + ReadableTypeName(typeid(found)) + ", not a " +
                 ReadableTypeName(expected));
}

}  // namespace engine
