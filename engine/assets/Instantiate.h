#pragma once

#include <type_traits>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Template;
class Transform;

/// Builds a copy of a template under `parent` (a root of the active scene when null), keeping
/// the template's local pose. Awake/OnEnable run during the call, Start before the first frame.
/// Returns nullptr (error logged, nothing left) when the template is faulty.
SceneObject* Instantiate(const Template& original, Transform* parent = nullptr);
/// The same, placed at a world position and rotation.
SceneObject* Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
/// Copies a live object with its children, components and registered fields; references into
/// the original's tree point into the copy. Without a parent the copy keeps the original's world
/// pose, with one it keeps its local pose.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// The same, placed at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

/// Copies a component's object and returns the copy's counterpart of the component.
Component* InstantiateComponent(const Component& original, Transform* parent = nullptr);

/// Copies a component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace engine
