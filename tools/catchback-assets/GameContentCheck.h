#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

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
