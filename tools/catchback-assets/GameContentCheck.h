#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class BuildOrigins;
class Scene;
class SceneObject;
}  // namespace engine

/// The game's own rules for its content under `dir`, on top of the file format the engine
/// checks; each is something that would stop the game from starting or a listed level from
/// loading. Each fault is "<file>: [<JSON path>: ]<what is wrong>":
/// - the settings assets the game's GameSetting loads must all load as their types;
/// - the launch and main scenes must be in the scene list and have files;
/// - the level list must be playable (LevelDatabase::Faults), each entry in the scene list and
///   with a scene file.
std::vector<std::string> CheckGameContent(const std::string& dir);

/// The rule for built scenes (an engine::SceneRule): a scene with a level name needs a level
/// root (LevelScene).
std::vector<std::string> CheckLevelScene(std::string_view name, const engine::Scene& scene);

/// The rule for what templates and scenes build (an engine::ObjectRule): every enemy's lock-on
/// target is a child of the enemy on the lock-on layer, where the aim's ray finds it and a ball
/// that hits the enemy finds it below what it hit. Faults name the EnemyCore's _lockOnTarget.
std::vector<std::string> CheckEnemies(const engine::SceneObject& root, const engine::BuildOrigins& origins);
