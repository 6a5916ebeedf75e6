/*
 * Makes one animator's own copy of a state behaviour by creating a new instance of its run-time
 * class through the type registry and copying the registered fields across.
 */
#include "engine/anim/StateBehaviour.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

std::shared_ptr<StateBehaviour> StateBehaviour::CopyFor(const StateBehaviour& original) {
    const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(original)));
    if (!info || info->category != TypeCategory::Resource || !info->createResource)
        throw std::invalid_argument("the state behaviour class " + ReadableTypeName(typeid(original)) +
                                    " is not registered, so animators cannot have their own copies");
    std::shared_ptr<Resource> made = info->createResource();
    auto copy = std::dynamic_pointer_cast<StateBehaviour>(made);
    if (!copy) throw std::invalid_argument(info->name + " is not a state behaviour");
    // A void pointer carries no type, so both sides are converted to Resource first, giving the
    // accessors the same base address for source and copy.
    const void* from = static_cast<const Resource*>(&original);
    void* to = static_cast<Resource*>(made.get());
    for (const FieldInfo& f : info->fields)
        f.set(to, f.get(from));
    return copy;
}

}  // namespace engine
