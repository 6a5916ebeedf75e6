/*
 * Runs the tutorial hints from two sides: game events set flags about the ball, and Update turns
 * those flags, the finger and the world positions into visible hints and a time scale. LevelStart
 * collects the lock-on targets, and only a non-empty target list lets Update do its work; a clear
 * or a death empties the list and releases the game. The visibility setters act only on a change,
 * so they can be called every frame without restarting an animation.
 */
#include "game/ui/TutorialWindowHandler.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/player/LockOnTarget.h"
#include "game/ui/ReflectNavDashedCircle.h"

namespace game {

namespace {

constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_SECONDS = 0.5f;

// A missing input manager counts as no finger down.
bool FingerDown() {
    InputManager* input = InputManager::Instance();
    return input && input->IsPressed();
}

engine::CanvasGroup* GroupOf(engine::RectTransform& rect) {
    return rect.GetSceneObject().GetComponent<engine::CanvasGroup>();
}

}  // namespace

void TutorialWindowHandler::Awake() {
    for (engine::SceneObject* hint :
         {_holdNavigation.Get(), _releaseNavigation.Get(), _lockOnNavigation.Get()})
        if (hint) hint->SetActive(false);
    // This hint is hidden by its alpha instead of being deactivated, and its raycast blocking
    // doubles as the "shown" flag. Both must start off together: with blocking left on, the first
    // request to show the hint would return early and it would stay transparent.
    if (engine::CanvasGroup* reflect = _reflectNavCanvasGroup.Get()) {
        reflect->SetAlpha(0.0f);
        reflect->SetBlocksRaycasts(false);
    }
    // The resting places are recorded before any loop has moved the fingers; each later loop
    // starts from them.
    if (engine::RectTransform* finger = _lockOnNavFinger.Get())
        _lockOnFingerHome = finger->GetTransform().LocalPosition();
    if (engine::RectTransform* finger = _reflectNavFinger.Get())
        _reflectFingerHome = finger->GetTransform().LocalPosition();
    _canvas = GetComponentInParent<engine::Canvas>(true);
    _balls.reserve(32);
    InGameEvents::Subscribe(this);
}

void TutorialWindowHandler::OnDestroy() {
    InGameEvents::Dispose(this);
    // A game frozen by a hint must not stay frozen in whatever comes next (a reload, a menu).
    if (_frozeTime) engine::Time::SetTimeScale(1.0f);
}

// The flag remembers whether this component is holding the game, which tells OnDestroy and
// EndHints whether there is a freeze to undo. The exact comparison works because the callers pass
// the literals 0 and 1. The throw and reflect tutorials come here on every Update, so a scale set
// elsewhere lasts only until their next one.
void TutorialWindowHandler::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
    _frozeTime = scale == 0.0f;
}

// The flags follow the ball: EnemyThrowing marks one as heading for the player, a hit or a catch
// ends that, and a catch also sets the has-ball flag until BallWillThrow clears it. They are
// recorded in any level; only Update checks whether the level is a tutorial.
void TutorialWindowHandler::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::LevelStart: {
            // Other levels collect no targets here.
            if (!LevelManager::IsTutorialLevel()) break;
            _enemies.clear();
            for (engine::SceneObject* o : engine::SceneObject::FindObjectsWithTag(TagName::LOCK_ON_TARGET))
                if (LockOnTarget* target = o->GetComponent<LockOnTarget>()) _enemies.emplace_back(target);
            if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
                _playerTransform = &player->GetTransform();
            // Placed once, at the level's start, so the circle marks where the first target stood
            // then. It has to be in place before the lock-on hint appears, because the finger's
            // path is built from the circle's position at that moment.
            if (LevelManager::IsAimTutorial() && !_enemies.empty())
                if (engine::RectTransform* circle = _lockOnNavDashedCircle.Get())
                    if (LockOnTarget* first = _enemies.front().Get())
                        MoveUIPosToWorldObject(_canvas.Get(), *circle, first->GetTransform().Position());
            break;
        }
        case GameEventType::EnemyThrowing:
            _isBallHeading = true;
            break;
        case GameEventType::PlayerCollidedBall:
            _isBallHeading = false;
            break;
        case GameEventType::BallCaught:
            _isBallHeading = false;
            _hasBall = true;
            break;
        case GameEventType::BallWillThrow:
            _hasBall = false;
            break;
        case GameEventType::BallReflected:
            // Nothing in this class clears this flag, so one reflection ends the reflect hint for
            // as long as the component lives.
            _isBallReflected = true;
            break;
        case GameEventType::PhaseEnded:
            // The body stops taking balls between phases: one still in the air can never arrive,
            // and waiting for it would hold the walk still whenever the finger is up.
            _isBallHeading = false;
            break;
        case GameEventType::GameClear:
        case GameEventType::PlayerDeath:
            EndHints();
            break;
        default:
            break;
    }
}

void TutorialWindowHandler::EndHints() {
    // Once the play is won or lost no hint may hold the game: a ball still in the air when the
    // last enemy falls would otherwise freeze the result or defeat window on its way in.
    _enemies.clear();
    if (engine::SceneObject* hold = _holdNavigation.Get()) hold->SetActive(false);
    SetReleaseNavigationVisible(false);
    SetLockOnNavigationVisible(false);
    SetReflectNavigationVisible(false);
    // Only a freeze made here is undone, so a time scale set by other code is left alone.
    if (_frozeTime) SetTimeScale(1.0f);
}

void TutorialWindowHandler::Update() {
    // A freeze is also lifted from here, so Update has to keep running at time scale 0.
    if (!LevelManager::IsTutorialLevel() || _enemies.empty()) return;
    // The checks are independent. Were two of them true at once, the later one would have the last
    // word on what they share: the release hint for throw and aim, the time scale for throw and
    // reflect.
    if (LevelManager::IsThrowTutorial()) UpdateThrowTutorial();
    if (LevelManager::IsAimTutorial()) UpdateAimTutorial();
    if (LevelManager::IsReflectTutorial()) UpdateReflectTutorial();
}

void TutorialWindowHandler::UpdateThrowTutorial() {
    // Frozen from the enemy's release until a finger is down, and again whenever it lifts before
    // the ball is caught or has hit the player.
    const bool paused = _isBallHeading && !FingerDown();
    if (engine::SceneObject* hold = _holdNavigation.Get(); hold && hold->ActiveSelf() != paused)
        hold->SetActive(paused);
    SetTimeScale(paused ? 0.0f : 1.0f);
    SetReleaseNavigationVisible(_hasBall);
}

void TutorialWindowHandler::UpdateAimTutorial() {
    // The target may be gone by now; a null one counts as not locked and hides both hints.
    // Otherwise, holding a ball without a lock shows the pointing finger, and the lock swaps it
    // for the release hint.
    LockOnTarget* first = _enemies.front().Get();
    const bool locked = first && first->IsLocked();
    SetLockOnNavigationVisible(first && _hasBall && !locked);
    SetReleaseNavigationVisible(locked);
}

void TutorialWindowHandler::UpdateReflectTutorial() {
    engine::Transform* player = _playerTransform.Get();
    const Ball* heading = nullptr;
    if (player) {
        const engine::Vec3 at = player->Position();
        engine::SceneObject::FindObjectsWithTag(TagName::BALL, _balls);
        for (engine::SceneObject* o : _balls) {
            const Ball* ball = o->GetComponent<Ball>();
            // Only a ball on its way: one still in an enemy's hand (owned by it from the pick-up)
            // is nothing to reflect, and a figure standing near would hold the game still.
            if (!ball || ball->Owner() != BallOwner::Enemy || ball->IsHeld()) continue;
            const engine::Vec3 p = o->GetTransform().Position();
            // Ahead of the player (larger z) and close enough to be worth reaching for.
            if (p.z > at.z && engine::Vec3::Distance(p, at) < REFLECT_HINT_DISTANCE) {
                heading = ball;
                break;
            }
        }
        // Clearing drops the raw pointers, which may not outlive this frame, but keeps the
        // vector's capacity for the next search.
        _balls.clear();
    }
    // The circle moves before the hint is shown below, since showing it builds the finger's path
    // to wherever the circle is then.
    if (heading)
        if (engine::RectTransform* circle = _reflectNavDashedCircleRect.Get())
            MoveUIPosToWorldObject(_canvas.Get(), *circle, heading->GetTransform().Position());
    ReflectNavDashedCircle* circle = _reflectNavDashedCircle.Get();
    if (heading && _hasBall && !_isBallReflected) {
        // A finger on the circle hides the hint and lets time run; if it slides off while the ball
        // still qualifies, the hint and the freeze return.
        const bool over = circle && circle->OnFingerOver();
        SetReflectNavigationVisible(!over);
        SetTimeScale(over ? 1.0f : 0.0f);
    } else {
        SetReflectNavigationVisible(false);
        SetTimeScale(1.0f);
    }
}

engine::Sequence TutorialWindowHandler::FingerLoop(engine::RectTransform& finger, engine::Vec3 home,
                                                   engine::RectTransform& circle) {
    // From where the finger rests to the circle, a pause, a fade; over and over from the start.
    engine::Transform& f = finger.GetTransform();
    // A killed loop can leave the finger anywhere on its path and partly faded, so the position
    // here and the alpha below are reset before the new loop is built. One round takes 0.6 + 0.6 +
    // 0.3 = 1.5 seconds, or 1.2 when the finger has no canvas group to fade. The caller keeps the
    // returned sequence so that it can kill it.
    f.SetLocalPosition(home);
    engine::Sequence seq = engine::Tweens::Sequence(f);
    seq.Append(engine::Tweens::MoveLocal(f, circle.GetTransform().LocalPosition(), FINGER_MOVE_SECONDS)
                   .SetEase(engine::Ease::Linear));
    seq.AppendInterval(FINGER_WAIT_SECONDS);
    if (engine::CanvasGroup* group = GroupOf(finger)) {
        group->SetAlpha(1.0f);
        seq.Append(engine::UiTweens::Fade(*group, 0.0f, FINGER_FADE_SECONDS));
    }
    seq.SetLoops(-1, engine::LoopType::Restart);
    return seq;
}

void TutorialWindowHandler::SetReleaseNavigationVisible(bool isVisible) {
    engine::SceneObject* hint = _releaseNavigation.Get();
    // Without this return the calls made every frame would restart the pulse each time and it
    // would never get going.
    if (!hint || hint->ActiveSelf() == isVisible) return;
    hint->SetActive(isVisible);
    _releasePulse.Kill();
    engine::Text* text = _releaseNavText.Get();
    if (!isVisible || !text) return;
    // The pulse just killed may have stopped between 1 and 1.1, and the new one starts from the
    // current scale.
    text->GetTransform().SetLocalScale(engine::Vec3::One());
    _releasePulse = engine::Tweens::ScaleLocal(text->GetTransform(), PULSE_SCALE, PULSE_SECONDS)
                        .SetEase(engine::Ease::InOutQuad)
                        .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialWindowHandler::SetLockOnNavigationVisible(bool isVisible) {
    engine::SceneObject* hint = _lockOnNavigation.Get();
    if (!hint || hint->ActiveSelf() == isVisible) return;
    hint->SetActive(isVisible);
    _lockOnFingerSeq.Kill();
    engine::RectTransform* finger = _lockOnNavFinger.Get();
    engine::RectTransform* circle = _lockOnNavDashedCircle.Get();
    if (isVisible && finger && circle) _lockOnFingerSeq = FingerLoop(*finger, _lockOnFingerHome, *circle);
}

void TutorialWindowHandler::SetReflectNavigationVisible(bool isVisible) {
    engine::CanvasGroup* group = _reflectNavCanvasGroup.Get();
    // Compares against raycast blocking, the flag that Awake switched off. Hiding leaves the
    // finger's sequence in place behind a zero alpha; the next showing kills it before building
    // another.
    if (!group || group->BlocksRaycasts() == isVisible) return;
    group->SetAlpha(isVisible ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(isVisible);
    if (!isVisible) return;
    _reflectFingerSeq.Kill();
    engine::RectTransform* finger = _reflectNavFinger.Get();
    engine::RectTransform* circle = _reflectNavDashedCircleRect.Get();
    // On unscaled time: it plays while the game is held still.
    if (finger && circle) _reflectFingerSeq = FingerLoop(*finger, _reflectFingerHome, *circle).SetUnscaled();
}

engine::Vec2 TutorialWindowHandler::MoveUIPosToWorldObject(const engine::Canvas* canvas,
                                                           engine::RectTransform& ui,
                                                           const engine::Vec3& worldObjectPos) {
    // Goes from world to screen through the main camera, then from screen into the parent's
    // rectangle through the canvas's own camera. Without a parent rectangle the point stays (0,
    // 0), and the depth is always flattened to 0.
    const engine::Vec2 screen =
        engine::RectUtility::WorldToScreenPoint(engine::Camera::Main(), worldObjectPos);
    engine::Vec2 local{};
    if (engine::RectTransform* parent = ui.ParentRect())
        engine::RectUtility::ScreenPointToLocalPointInRectangle(
            *parent, screen, canvas ? canvas->EventCamera() : nullptr, local);
    ui.GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
    return local;
}

// This query and the ones after it read the state of the hint itself instead of a separate flag,
// so they agree with what the setters last did; a hint that is not wired up counts as not shown.
bool TutorialWindowHandler::IsHoldHintShown() const {
    engine::SceneObject* hint = _holdNavigation.Get();
    return hint && hint->ActiveSelf();
}

bool TutorialWindowHandler::IsReleaseHintShown() const {
    engine::SceneObject* hint = _releaseNavigation.Get();
    return hint && hint->ActiveSelf();
}

bool TutorialWindowHandler::IsLockOnHintShown() const {
    engine::SceneObject* hint = _lockOnNavigation.Get();
    return hint && hint->ActiveSelf();
}

bool TutorialWindowHandler::IsReflectHintShown() const {
    engine::CanvasGroup* group = _reflectNavCanvasGroup.Get();
    return group && group->BlocksRaycasts();
}

// Only the references to hint objects are registered. The targets, the player and the canvas are
// looked up at run time, and the flags start from their defaults.
void TutorialWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<TutorialWindowHandler>("TutorialWindowHandler")
        .Field("_holdNavigation", &TutorialWindowHandler::_holdNavigation)
        .Field("_releaseNavigation", &TutorialWindowHandler::_releaseNavigation)
        .Field("_releaseNavText", &TutorialWindowHandler::_releaseNavText)
        .Field("_lockOnNavigation", &TutorialWindowHandler::_lockOnNavigation)
        .Field("_lockOnNavDashedCircle", &TutorialWindowHandler::_lockOnNavDashedCircle)
        .Field("_lockOnNavFinger", &TutorialWindowHandler::_lockOnNavFinger)
        .Field("_reflectNavigation", &TutorialWindowHandler::_reflectNavigation)
        .Field("_reflectNavCanvasGroup", &TutorialWindowHandler::_reflectNavCanvasGroup)
        .Field("_reflectNavDashedCircleRect", &TutorialWindowHandler::_reflectNavDashedCircleRect)
        .Field("_reflectNavDashedCircle", &TutorialWindowHandler::_reflectNavDashedCircle)
        .Field("_reflectNavDashedCircleImage", &TutorialWindowHandler::_reflectNavDashedCircleImage)
        .Field("_reflectNavFinger", &TutorialWindowHandler::_reflectNavFinger)
        .Field("_reflectNavFingerImage", &TutorialWindowHandler::_reflectNavFingerImage);
}

CATCHBACK_REGISTER_TYPE(TutorialWindowHandler);

}  // namespace game
