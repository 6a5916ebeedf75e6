#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GridLayout;
class Template;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The testers' level list (scene "SelectLevel", reached from the debug menu): one button per
/// entry of the level database, labelled with its number and scene name. Choosing one stores the
/// progress as if every level before it had been cleared and enters the main scene.
class LevelSelectMenuController : public engine::Behaviour {
  public:
    /// Plays level `index` of the level list (the name is not used: the index decides).
    void OnClickLevelButton(const std::string& levelName, int index);
    /// Back to the debug menu.
    void OnClickBackButton();

    /// The label of level button `index` (0-based).
    static std::string ButtonLabel(int index, const std::string& sceneName);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;

  private:
    std::shared_ptr<const engine::Template> _levelButton;
    engine::Ref<engine::GridLayout> _grid;
};

}  // namespace game
