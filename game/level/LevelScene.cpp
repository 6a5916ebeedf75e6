/*
 * Decides which scene names count as levels and finds a level scene's root object.
 */
#include "game/level/LevelScene.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/SceneName.h"
#include "game/core/SceneNo.h"

namespace game {

bool LevelScene::IsLevelName(std::string_view name) {
    // The order of the table carries the rule: STAGE_TEST_HEAVY_BALL and everything after it is a
    // level, so entries must not be reordered across it.
    const auto first = SceneName::ALL.begin() + SceneNo::STAGE_TEST_HEAVY_BALL;
    return std::find(first, SceneName::ALL.end(), name) != SceneName::ALL.end();
}

engine::SceneObject* LevelScene::FindRoot(const engine::Scene& scene) {
    for (engine::SceneObject* root : scene.RootObjects())
        if (root->Name() == ROOT_NAME) return root;
    return nullptr;
}

}  // namespace game
