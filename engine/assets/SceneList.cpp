/*
 * Maps scene names to build numbers and back by position in one vector, and joins two lists
 * without moving the first one's entries.
 */
#include "engine/assets/SceneList.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

std::string_view SceneList::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= Count()) return {};
    return _scenes[static_cast<std::size_t>(buildIndex)];
}

int SceneList::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i] == name) return static_cast<int>(i);
    return -1;
}

SceneList SceneList::Joined(const SceneList& first, const SceneList& more) {
    SceneList joined;
    joined._scenes = first._scenes;
    // Each name is checked against the growing result, so repeats inside more are dropped too: {A,
    // B} joined with {B, C, C} gives {A, B, C}.
    for (const std::string& name : more._scenes)
        if (joined.BuildIndexOf(name) < 0) joined._scenes.push_back(name);
    return joined;
}

void SceneList::RegisterType(TypeRegistry& registry) {
    registry.AddResource<SceneList>("SceneList").Field("_scenes", &SceneList::_scenes);
}

}  // namespace engine
