#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

/// Thrown when an empty Ref (never set, or its target destroyed) is dereferenced.
class MissingReferenceError : public std::runtime_error {
  public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

/// A weak handle to a scene object, a component or an interface a component implements.
/// It reads as empty once its target is destroyed; `->` and `*` on an empty Ref throw
/// MissingReferenceError.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : _life(other._life), _ptr(other._ptr) {}

    /// The target, or nullptr when empty.
    T* Get() const { return (_life && _life->object) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    /// The target; throws MissingReferenceError when empty.
    T& Checked() const {
        T* p = Get();
        if (!p)
            throw MissingReferenceError(_life ? "the referenced object has been destroyed"
                                              : "the reference is not set");
        return *p;
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    /// Empties the reference.
    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }

    /// Same target object, whichever class or interface each Ref names it by (the addresses of
    /// different base parts of one component differ, so they are not compared); two empty Refs
    /// are equal.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Target() == o.Target();
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    template <class U>
    friend class Ref;

    /// The whole object behind the target, or nullptr when empty.
    const Object* Target() const { return _life ? _life->object : nullptr; }

    void Assign(T* target) {
        if (!target) return;
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            obj = static_cast<const Object*>(target);
        } else {
            obj = dynamic_cast<const Object*>(target);
        }
        if (!obj || !obj->IsAlive()) return;
        _life = obj->Life();
        _ptr = target;
    }

    std::shared_ptr<LifeBlock> _life;
    T* _ptr = nullptr;
};

}  // namespace engine
