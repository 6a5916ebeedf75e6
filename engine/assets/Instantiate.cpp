/*
 * Forwards each form of Instantiate to one of two builders: templates go to the current
 * AssetDatabase, live objects to a temporary ObjectCloner on the current Engine. Overloads without
 * a pose pass null for position and rotation, leaving the placement to the builder.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/Template.h"

namespace engine {

SceneObject* Instantiate(const Template& original, Transform* parent) {
    return AssetDatabase::Current().BuildTemplate(original, nullptr, nullptr, parent);
}

SceneObject* Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
    return AssetDatabase::Current().BuildTemplate(original, &position, &rotation, parent);
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return ObjectCloner(Engine::Current()).Clone(original, nullptr, nullptr, parent);
}

SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
    return ObjectCloner(Engine::Current()).Clone(original, &position, &rotation, parent);
}

Component* InstantiateComponent(const Component& original, Transform* parent) {
    // Clone does not write to this when it fails, so the null set here is what the caller then
    // gets.
    Component* counterpart = nullptr;
    ObjectCloner(Engine::Current())
        .Clone(original.GetSceneObject(), nullptr, nullptr, parent, &original, &counterpart);
    return counterpart;
}

}  // namespace engine
