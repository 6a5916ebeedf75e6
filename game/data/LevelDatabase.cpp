/*
 * Checks the level list for faults that would break play, gathering them all instead of stopping
 * at the first, and registers the list's types.
 */
#include "game/data/LevelDatabase.h"

#include "engine/assets/TypeRegistry.h"
#include "game/level/LevelScene.h"

namespace game {

std::vector<std::string> LevelDatabase::Faults() const {
    std::vector<std::string> faults;
    // Entry 20 must itself exist for the wrap, so 20 entries are still too few and 21 are enough.
    if (static_cast<int>(_levelSettings.size()) <= REPLAY_START_INDEX)
        faults.push_back("/_levelSettings: needs more than " + std::to_string(REPLAY_START_INDEX) +
                         " entries (has " + std::to_string(_levelSettings.size()) +
                         "); play continues at entry " + std::to_string(REPLAY_START_INDEX) +
                         " after the last one");
    // The index in the message counts from 0, and the name check runs even when the list is too
    // short.
    for (std::size_t i = 0; i < _levelSettings.size(); ++i) {
        const std::string& name = _levelSettings[i].Name;
        if (!LevelScene::IsLevelName(name))
            faults.push_back("/_levelSettings/" + std::to_string(i) + "/Name: '" + name +
                             "' is not a level scene");
    }
    return faults;
}

void LevelDatabase::RegisterType(engine::TypeRegistry& registry) {
    registry.AddRecord<LevelSetting>("LevelSetting").Field("Name", &LevelSetting::Name);
    registry.AddResource<LevelDatabase>("LevelDatabase")
        .Field("_levelSettings", &LevelDatabase::_levelSettings);
}

CATCHBACK_REGISTER_TYPE(LevelDatabase);

}  // namespace game
