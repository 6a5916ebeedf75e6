#pragma once

#include <string>
#include <vector>

#include "engine/assets/Resource.h"
#include "game/data/LevelSetting.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The level list in play order, bonus levels included (settings asset "LevelDatabase").
class LevelDatabase : public engine::Resource {
  public:
    /// The entries in the order they are played.
    const std::vector<LevelSetting>& LevelSettings() const { return _levelSettings; }

    /// Index play wraps to after the last entry: the first entries are played once only.
    static constexpr int REPLAY_START_INDEX = 20;

    /// What makes the list unplayable, each as "<JSON path>: <what is wrong>": too few entries to
    /// wrap to REPLAY_START_INDEX, or names that are not level names (LevelScene). Empty when the
    /// list is sound.
    std::vector<std::string> Faults() const;

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    std::vector<LevelSetting> _levelSettings;
};

}  // namespace game
