#pragma once

#include <string>
#include <utility>

#include "engine/assets/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

/// A method call authored in data (what a button click or a toggle change does): a component in
/// the same file and the name of one of its registered methods, with an optional fixed argument.
/// The loader checks that the method exists and that the argument fits.
class ComponentCall {
  public:
    ComponentCall() = default;
    ComponentCall(Ref<Component> target, std::string method, Value argument = {})
        : _target(std::move(target)), _method(std::move(method)), _argument(std::move(argument)) {}

    /// Calls the method on the target. The authored argument wins; without one, `argument` is
    /// passed (a toggle's new state). False when the target is gone or the call does not fit.
    bool Invoke(const Value& argument = {}) const;
    /// Whether a target and a method are set.
    bool IsSet() const { return _target && !_method.empty(); }

    const Ref<Component>& Target() const { return _target; }
    const std::string& Method() const { return _method; }
    const Value& Argument() const { return _argument; }

  private:
    Ref<Component> _target;
    std::string _method;
    Value _argument;
};

}  // namespace engine
