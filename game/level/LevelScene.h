#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

/// What a level scene is, one rule for the game and the asset checker alike: a scene of the
/// scene table after the launch, main and menu scenes, whose file has a root object named
/// "Level" (the object the game moves into the main scene; the rest of the scene is dropped),
/// laid out so that it can be played from the first touch to the win.
struct LevelScene {
    /// Name of a level scene's root object.
    static constexpr std::string_view ROOT_NAME = "Level";

    /// One thing that keeps a level from being played to its end: where it is (an object of the
    /// level, and a field of its LevelManager when `field` is set) and what is wrong.
    struct Fault {
        const engine::SceneObject* object = nullptr;
        std::string field;
        std::string what;
    };

    /// Whether a scene name is one a level can have: in the scene table, after the launch, main
    /// and menu scenes.
    static bool IsLevelName(std::string_view name);
    /// The level root of a built scene (the first root object named ROOT_NAME), or nullptr.
    static engine::SceneObject* FindRoot(const engine::Scene& scene);
    /// What would stop the level under `root` from starting or ending: no LevelManager with its
    /// phase groups, no spawn point or route, a phase group count unlike the route group count,
    /// fewer phase triggers (with trigger colliders) than phases after the first, or a phase
    /// member that is neither an enemy nor a placed cannon (its phase could never end). Objects
    /// switched off in the file are not part of the level and are not looked at. Empty for a
    /// playable level.
    static std::vector<Fault> Faults(const engine::SceneObject& root);
    /// The names from the level root down to `object` ("Level/EnemiesPerPhase/Phase (0)").
    static std::string PathOf(const engine::SceneObject& object);
};

}  // namespace game
