/*
 * Builds one button for each entry of the level list when the scene starts, and turns a tap on one
 * into stored progress followed by a load of the main scene. Start reads the list, clones the
 * button template under the grid and gives each clone its own index. OnClickLevelButton writes
 * that index through Data before it asks for the load, so the choice reaches the next scene
 * through Data and not through this object.
 */
#include "game/ui/LevelSelectMenuController.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "game/core/SceneName.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelDatabase.h"

namespace game {

// The number shown is one above the index: index 4 with scene "Foo" reads "Level 5" with "(Foo)"
// in smaller type below.
std::string LevelSelectMenuController::ButtonLabel(int index, const std::string& sceneName) {
    return "Level <size=50><b>" + std::to_string(index + 1) + "</b></size>\n<size=35>(" + sceneName +
           ")</size>";
}

void LevelSelectMenuController::Start() {
    GameSetting* settings = GameSetting::Instance();
    engine::GridLayout* grid = _grid.Get();
    if (!settings || !_levelButton || !grid) {
        engine::Log::Error(
            "LevelSelectMenuController: the level list, the button template or the grid is missing");
        return;
    }
    const auto& levels = settings->Level().LevelSettings();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string name = levels[i].Name;
        engine::SceneObject* made = engine::Instantiate(*_levelButton, &grid->GetTransform());
        if (!made) continue;
        // The listener holds copies of name and index, because both locals end with this pass of
        // the loop while the tap comes later.
        if (auto* button = made->GetComponent<engine::Button>())
            button->AddListener([this, name, index] { OnClickLevelButton(name, index); });
        // The label is looked for on the first child only; a template without one still gives a
        // working button.
        if (made->GetTransform().ChildCount() > 0)
            if (auto* label = made->GetTransform().GetChild(0)->GetSceneObject().GetComponent<engine::Text>())
                label->SetText(ButtonLabel(index, name));
    }
}

void LevelSelectMenuController::OnClickLevelButton(const std::string&, int index) {
    // Index 4 stores clear count 4 and next level index 4.
    Data::SetClearCount(index);
    Data::SetNextLevelIndex(index);
    Data::SetCurrentLevel("");
    engine::SceneManager::LoadScene(SceneName::MAIN);
}

void LevelSelectMenuController::OnClickBackButton() {
    engine::SceneManager::LoadScene(SceneName::DEBUG_MENU);
}

void LevelSelectMenuController::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<LevelSelectMenuController>("LevelSelectMenuController")
        .Field("_levelButton", &LevelSelectMenuController::_levelButton)
        .Field("_grid", &LevelSelectMenuController::_grid)
        .Method("OnClickBackButton", &LevelSelectMenuController::OnClickBackButton);
}

CATCHBACK_REGISTER_TYPE(LevelSelectMenuController);

}  // namespace game
