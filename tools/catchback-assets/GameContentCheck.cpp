/*
 * Checks game content in three independent passes, each returning its faults as strings, with an
 * empty list meaning none were found. The first starts its own engine on the content folder and
 * tests settings, start-up scenes and level entries by loading assets and looking for files. The
 * other two take a scene or object tree that is already built and inspect it in place, so their
 * faults carry a position within the content and no folder path.
 */
#include "GameContentCheck.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildOrigins.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneList.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerNo.h"
#include "game/core/SceneName.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"
#include "game/enemy/EnemyCore.h"
#include "game/level/LevelScene.h"
#include "game/player/LockOnTarget.h"

namespace {

// The error code overload keeps a failed lookup from throwing; it counts as no file, as does an
// empty path.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> CheckGameContent(const std::string& dir) {
    engine::Engine engine;
    engine::AssetDatabase& db = engine.GetSystem<engine::AssetDatabase>();
    // The root must be set before the settings component is created and the lists are read, since
    // both load from it.
    db.SetRoot(dir);
    // Format faults of the files were reported by the engine's check already; so were the
    // settings holder's own errors, which say the same as the faults below.
    db.SetFaultSink([](const std::string&) {});
    // The caller's echo setting is kept and put back before the single return; an early return
    // added in between would leave the echo off.
    const bool echo = engine::Log::EchoToStderr();
    engine::Log::SetEchoToStderr(false);
    std::vector<std::string> faults;
    const std::string resources = dir + "/resources/";

    // The settings holder itself says which assets it could not load: the game's own rule.
    auto& settings = engine::SceneObject::Create("GameSetting").AddComponent<game::GameSetting>();
    for (const std::string& name : settings.MissingAssets())
        faults.push_back(resources + name + ".json: the settings asset \"" + name +
                         "\" cannot be loaded; the game cannot start");

    const engine::SceneList& list = db.GetSceneList();
    for (std::string_view scene : {game::SceneName::LAUNCH, game::SceneName::MAIN}) {
        const std::string name(scene);
        // A scene gives at most one fault: its file is looked for only once it is known to be
        // listed.
        if (list.BuildIndexOf(name) < 0)
            faults.push_back(resources + "SceneList.json: the scene \"" + name +
                             "\" is not in the scene list; the game cannot start");
        else if (!IsFile(engine::AssetRoot::FileFor("scenes", name, ".scene.json")))
            faults.push_back(dir + "/scenes/" + name + ".scene.json: the scene \"" + name +
                             "\" has no file; the game cannot start");
    }

    const std::string file = resources + game::GameSetting::LEVEL_DATABASE + ".json";
    auto levels = engine::Resources::Load<game::LevelDatabase>(game::GameSetting::LEVEL_DATABASE);
    // Without a loaded list there are no entries to walk, so this block adds nothing.
    if (levels) {
        for (const std::string& fault : levels->Faults())
            faults.push_back(file + ": " + fault);
        const auto& entries = levels->LevelSettings();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& name = entries[i].Name;
            if (!game::LevelScene::IsLevelName(name)) continue;  // one of the faults above
            // Ends inside an open quote that each message below closes. Entry 2 named X gives
            // "/_levelSettings/2/Name: the level 'X", then "' has no scene file".
            const std::string at =
                file + ": /_levelSettings/" + std::to_string(i) + "/Name: the level '" + name;
            const std::string scene = engine::AssetRoot::FileFor("scenes", name, ".scene.json");
            if (list.BuildIndexOf(name) < 0)
                faults.push_back(at + "' is not in the scene list, so it cannot load");
            else if (!IsFile(scene))
                faults.push_back(at + "' has no scene file (" + scene + ")");
        }
    }
    engine::Log::SetEchoToStderr(echo);
    return faults;
}

std::vector<std::string> CheckLevelScene(std::string_view name, const engine::Scene& scene) {
    // Scenes without a level name pass whatever they hold; the root is searched for only under a
    // level name.
    if (!game::LevelScene::IsLevelName(name) || game::LevelScene::FindRoot(scene)) return {};
    return {"/objects: a level scene needs a root object named \"" +
            std::string(game::LevelScene::ROOT_NAME) + "\""};
}

std::vector<std::string> CheckEnemies(const engine::SceneObject& root, const engine::BuildOrigins& origins) {
    std::vector<std::string> faults;
    for (const game::EnemyCore* core : root.GetComponentsInChildren<game::EnemyCore>(true)) {
        const game::LockOnTarget* target = core->GetLockOnTarget();
        if (!target) continue;  // a required field: the loader refuses the file itself
        const engine::SceneObject& enemy = core->GetSceneObject();
        const engine::SceneObject& holder = target->GetSceneObject();
        const std::string at =
            origins.Where(*core, "_lockOnTarget") + ": the lock-on target '" + holder.Name();
        // The layer is tested first, so a target that is both on the wrong layer and outside its
        // enemy reports the layer alone, and the second fault appears once that is corrected.
        if (holder.Layer() != game::LayerNo::LOCK_ON_TARGET)
            faults.push_back(at + "' is not on the LockOnTarget layer, so the aim never finds '" +
                             enemy.Name() + "'");
        else if (&holder == &enemy || !holder.GetTransform().IsChildOf(enemy.GetTransform()))
            faults.push_back(at + "' is not a child of '" + enemy.Name() +
                             "', so a ball that hits the enemy cannot find it");
    }
    return faults;
}
