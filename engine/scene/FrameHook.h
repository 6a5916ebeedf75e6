#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

/// The per-frame hooks of a component class, as bits of a FrameHookSet. The engine keeps one
/// list per hook and puts a component only on the lists of the hooks its class overrides, so a
/// frame does not call thousands of empty Updates.
enum class FrameHook : std::uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4 };
using FrameHookSet = std::uint8_t;
/// Every per-frame hook: what a class gets when its overrides are not known.
inline constexpr FrameHookSet ALL_FRAME_HOOKS = 7;

constexpr bool HasFrameHook(FrameHookSet set, FrameHook hook) {
    return (set & static_cast<FrameHookSet>(hook)) != 0;
}

// Each is true unless `&T::Hook` names Component's own empty hook. A hook that cannot be named
// from here (a private or overloaded override) counts as overridden, which is always safe.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}

/// The per-frame hooks class T overrides, decided at compile time.
template <class T>
constexpr FrameHookSet FrameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    FrameHookSet set = 0;
    if (OverridesUpdate<T>()) set |= static_cast<FrameHookSet>(FrameHook::Update);
    if (OverridesFixedUpdate<T>()) set |= static_cast<FrameHookSet>(FrameHook::FixedUpdate);
    if (OverridesLateUpdate<T>()) set |= static_cast<FrameHookSet>(FrameHook::LateUpdate);
    return set;
}

}  // namespace engine
