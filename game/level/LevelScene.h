#pragma once

#include <string_view>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

/// What a level scene is, one rule for the game and the asset checker alike: a scene of the
/// scene table after the launch, main and menu scenes, whose file has a root object named
/// "Level" (the object the game moves into the main scene; the rest of the scene is dropped).
struct LevelScene {
    /// Name of a level scene's root object.
    static constexpr std::string_view ROOT_NAME = "Level";

    /// Whether a scene name is one a level can have: in the scene table, after the launch, main
    /// and menu scenes.
    static bool IsLevelName(std::string_view name);
    /// The level root of a built scene (the first root object named ROOT_NAME), or nullptr.
    static engine::SceneObject* FindRoot(const engine::Scene& scene);
};

}  // namespace game
