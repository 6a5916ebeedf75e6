/*
 * Loads the level list through a temporary engine rooted at the given folder and returns its
 * faults, each prefixed with the list's file path. A list that does not load ends the check with
 * that single fault.
 */
#include "LevelListCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Engine.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"

std::vector<std::string> CheckLevelList(const std::string& dir) {
    const std::string file = dir + "/resources/" + game::GameSetting::LEVEL_DATABASE + ".json";
    engine::Engine engine;
    engine::AssetDatabase& db = engine.GetSystem<engine::AssetDatabase>();
    db.SetRoot(dir);
    // Format faults of the file were reported by the engine's check already.
    db.SetFaultSink([](const std::string&) {});
    auto list = engine::Resources::Load<game::LevelDatabase>(game::GameSetting::LEVEL_DATABASE);
    if (!list) return {file + ": the level list is missing or not a LevelDatabase; the game cannot start"};
    std::vector<std::string> faults;
    const std::string prefix = "LevelDatabase: ";
    for (std::string fault : list->Faults()) {
        // Matches at position 0 only, so "LevelDatabase: x" becomes "x" while a later mention
        // stays. The loop copies each fault because this edits it.
        if (fault.rfind(prefix, 0) == 0) fault.erase(0, prefix.size());
        faults.push_back(file + ": " + fault);
    }
    return faults;
}
