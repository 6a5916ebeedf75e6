#pragma once

#include <memory>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Camera;
class RectTransform;
class Template;
class Text;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class TotalRoundXPText;
class UIManager;

/// The heads-up display of a play: the level label, the round's experience with a floating
/// "+N" where each award happened, the fever banner and the reload button. Its object is tagged
/// "PlayingWindow"; enemies, hands and the result window find it through the tag.
class PlayingWindowHandler : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// Awards `value` round XP for something that happened at world position `eventPos`.
    void AddXP(int value, const engine::Vec3& eventPos);
    /// The round's experience so far.
    int TotalRoundXP() const;
    /// Restarts the play (through the scene fade); a second tap does nothing.
    void OnClickReloadButton();
    const engine::Text* LevelText() const { return _nowLevelText.Get(); }

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Text> _nowLevelText;
    engine::Ref<TotalRoundXPText> _totalRoundXPText;
    std::shared_ptr<const engine::Template> _additionalXPTextTemplate;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<engine::RectTransform> _canvasRect;
    engine::Ref<engine::Transform> _safeArea;
    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<engine::Camera> _uiCam;
};

}  // namespace game
