/*
 * Runs an authored method call through the type registry, doing nothing when the target or method
 * name is missing.
 */
#include "engine/assets/ComponentCall.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

bool ComponentCall::Invoke(const Value& argument) const {
    Component* target = _target.Get();
    if (!target || _method.empty()) return false;
    return TypeRegistry::Global().Invoke(*target, _method, _argument.IsNone() ? argument : _argument);
}

}  // namespace engine
