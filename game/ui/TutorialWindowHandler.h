#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class LockOnTarget;
class ReflectNavDashedCircle;

/// The hints of the tutorial levels, drawn over the game by projecting world positions onto the
/// canvas. The throw tutorial holds the game still while an enemy ball is on its way and no
/// finger is down, then asks for the release while a ball is held; the aim tutorial points a
/// finger at the first enemy until it is locked on; the reflect tutorial holds the game still
/// while a close enemy ball is ahead of a player who holds a ball, until the finger rests on the
/// circle drawn over that ball, and never again after the first reflection. Only the two
/// freezing tutorials write the time scale, and a frozen game is let go when the window goes.
class TutorialWindowHandler : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    /// An enemy ball at this distance from the player or farther gets no reflect hint.
    static constexpr float REFLECT_HINT_DISTANCE = 12.0f;
    static constexpr float FINGER_MOVE_SECONDS = 0.6f;
    static constexpr float FINGER_WAIT_SECONDS = 0.6f;
    static constexpr float FINGER_FADE_SECONDS = 0.3f;

    void SetReleaseNavigationVisible(bool isVisible);
    void SetLockOnNavigationVisible(bool isVisible);
    void SetReflectNavigationVisible(bool isVisible);
    /// Places `ui` over a world position (through the main camera and the canvas's camera) and
    /// returns the point in its parent's rectangle.
    static engine::Vec2 MoveUIPosToWorldObject(const engine::Canvas* canvas, engine::RectTransform& ui,
                                               const engine::Vec3& worldObjectPos);

    bool IsHoldHintShown() const;
    bool IsReleaseHintShown() const;
    bool IsLockOnHintShown() const;
    bool IsReflectHintShown() const;

    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetTimeScale(float scale);
    void EndHints();
    void UpdateThrowTutorial();
    void UpdateAimTutorial();
    void UpdateReflectTutorial();
    engine::Sequence FingerLoop(engine::RectTransform& finger, engine::Vec3 home,
                                engine::RectTransform& circle);

    // Hold.
    engine::Ref<engine::SceneObject> _holdNavigation;
    // Release.
    engine::Ref<engine::SceneObject> _releaseNavigation;
    engine::Ref<engine::Text> _releaseNavText;
    // Lock-on.
    engine::Ref<engine::SceneObject> _lockOnNavigation;
    engine::Ref<engine::RectTransform> _lockOnNavDashedCircle;
    engine::Ref<engine::RectTransform> _lockOnNavFinger;
    // Reflect.
    engine::Ref<engine::SceneObject> _reflectNavigation;
    engine::Ref<engine::CanvasGroup> _reflectNavCanvasGroup;
    engine::Ref<engine::RectTransform> _reflectNavDashedCircleRect;
    engine::Ref<ReflectNavDashedCircle> _reflectNavDashedCircle;
    engine::Ref<engine::Graphic> _reflectNavDashedCircleImage;
    engine::Ref<engine::RectTransform> _reflectNavFinger;
    engine::Ref<engine::Graphic> _reflectNavFingerImage;

    bool _isBallHeading = false;
    bool _hasBall = false;
    bool _isBallReflected = false;
    bool _frozeTime = false;
    std::vector<engine::Ref<LockOnTarget>> _enemies;
    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<engine::Canvas> _canvas;
    engine::Vec3 _lockOnFingerHome{};
    engine::Vec3 _reflectFingerHome{};
    engine::Tween _releasePulse;
    engine::Sequence _lockOnFingerSeq;
    engine::Sequence _reflectFingerSeq;
    std::vector<engine::SceneObject*> _balls;  // reused every frame
};

}  // namespace game
