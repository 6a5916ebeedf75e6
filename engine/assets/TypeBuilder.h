#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/FieldTraits.h"
#include "engine/assets/TypeInfo.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Declares a registered class's execution order, fields and methods:
///   registry.AddComponent<Mover>("Mover").Order(-10).Field("_speed", &Mover::_speed).Method("Jump",
///   &Mover::Jump);
template <class T>
class TypeBuilder {
  public:
    /// Adds to a registered class (made by TypeRegistry).
    explicit TypeBuilder(TypeInfo& info) : _info(&info) {}

    /// The class's execution order (components): lower runs first within every hook.
    TypeBuilder& Order(int order) {
        static_assert(std::is_base_of_v<Component, T>, "only components have an execution order");
        _info->order = order;
        SceneObject::SetExecutionOrder(typeid(T), order);
        return *this;
    }

    /// Lets data files write this component as a block of the object under `key`
    /// (`"rect": {"pivot": [0, 1]}` for the fields `_pivot`...). The block is created right after
    /// the transform, before the object's component list.
    TypeBuilder& ObjectKey(std::string key) {
        static_assert(std::is_base_of_v<Component, T>, "only components stand for a block of an object");
        _info->objectKey = std::move(key);
        return *this;
    }

    /// Another registered component class that this one needs on its object; the loader adds
    /// one when the object has none yet, so that references to it resolve.
    template <class R>
    TypeBuilder& Requires() {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Component, R>);
        _info->required.emplace_back(typeid(R));
        return *this;
    }

    /// An editor-set field stored straight into a member (of T or of a base of T).
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTraits<M>::Type();
        f.set = [member](void* instance, const Value& v) {
            FieldTraits<M>::FromValue(v, Self(instance)->*member);
        };
        f.get = [member](const void* instance) {
            return FieldTraits<M>::ToValue(Self(const_cast<void*>(instance))->*member);
        };
        return Add(std::move(f));
    }

    /// An editor-set field stored through a setter and read through a getter.
    template <class G, class C, class S, class D>
    TypeBuilder& Field(std::string name, G (C::*getter)() const, void (D::*setter)(S)) {
        using M = std::remove_cvref_t<S>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTraits<M>::Type();
        f.set = [setter](void* instance, const Value& v) {
            M m{};
            FieldTraits<M>::FromValue(v, m);
            (Self(instance)->*setter)(std::move(m));
        };
        f.get = [getter](const void* instance) {
            return FieldTraits<M>::ToValue((Self(const_cast<void*>(instance))->*getter)());
        };
        return Add(std::move(f));
    }

    /// Marks the field declared last as one the class cannot work without (a reference, template
    /// or resource): a scene or template that leaves it empty is refused with its file and path.
    TypeBuilder& Required() {
        if (!_info->fields.empty()) _info->fields.back().required = true;
        return *this;
    }

    /// A method without arguments that buttons call by name.
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "only components have callable methods");
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [method](Component& target, const Value&) { (static_cast<T&>(target).*method)(); };
        _info->methods.push_back(std::move(m));
        return *this;
    }

    /// A method with one argument (bool for toggles, or int, float, string).
    template <class C, class A>
    TypeBuilder& Method(std::string name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<Component, T>, "only components have callable methods");
        using M = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.argument = &FieldTraits<M>::Type();
        m.invoke = [method](Component& target, const Value& v) {
            M arg{};
            if (!v.IsNone()) FieldTraits<M>::FromValue(v, arg);
            (static_cast<T&>(target).*method)(std::move(arg));
        };
        _info->methods.push_back(std::move(m));
        return *this;
    }

    /// What has been declared so far.
    const TypeInfo& Info() const { return *_info; }

  private:
    static T* Self(void* instance) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(instance));
        else if constexpr (std::is_base_of_v<Resource, T>)
            return static_cast<T*>(static_cast<Resource*>(instance));
        else
            return static_cast<T*>(instance);
    }
    TypeBuilder& Add(FieldInfo f) {
        for (auto& existing : _info->fields)
            if (existing.name == f.name) return *this;  // registered twice: keep the first
        _info->fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo* _info;
};

}  // namespace engine
