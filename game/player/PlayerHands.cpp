/*
 * Routes game events, touch releases and the per-frame tick into one of two modes, asking
 * LevelManager each time whether the level is a bonus one. In a normal level Update moves the hand
 * and, while it holds a ball, gathers locks in _lockedTargets; the end of a touch turns those into
 * a throw and empties the list. In a bonus level both the tick and the end of a touch try to fire
 * the cannon, and they share _cannonCooltime, so together they can't exceed its rate. Aiming and
 * locking need the camera that Awake looks up.
 */
#include "game/player/PlayerHands.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerMaskNo.h"
#include "game/core/LayerNo.h"
#include "game/enemy/ILockOnTarget.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/player/BallCannon.h"
#include "game/player/LockOnTarget.h"
#include "game/player/PlayerHand.h"
#include "game/player/PlayerReticle.h"

namespace game {

namespace {
// The lock display of a target: the nearest ILockOnTarget on it or above it.
ILockOnTarget* OwnerOf(LockOnTarget& target) {
    return target.GetSceneObject().GetComponentInParent<ILockOnTarget>(true);
}
}  // namespace

// The cannon and reticle start hidden because the kind of level isn't asked for here; the
// LevelLoaded event decides later which set is shown.
void PlayerHands::Awake() {
    _mainCam = engine::Camera::Main();
    if (BallCannon* cannon = _ballCannon.Get()) cannon->GetSceneObject().SetActive(false);
    if (PlayerReticle* reticle = _reticle.Get()) reticle->GetSceneObject().SetActive(false);
    InGameEvents::Subscribe(this);
}

void PlayerHands::OnDestroy() {
    // Pairs with the Subscribe in Awake, which was given a plain this pointer.
    InGameEvents::Dispose(this);
}

void PlayerHands::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::LevelLoaded: {
            // One flag drives all three objects, inverted for the hand, so the hand and the cannon
            // with its reticle are swapped in both directions, also when a normal level follows a
            // bonus one.
            const bool bonus = LevelManager::IsBonusLevel();
            if (PlayerHand* hand = _rightHand.Get()) hand->GetSceneObject().SetActive(!bonus);
            if (BallCannon* cannon = _ballCannon.Get()) cannon->GetSceneObject().SetActive(bonus);
            if (PlayerReticle* reticle = _reticle.Get()) reticle->GetSceneObject().SetActive(bonus);
            break;
        }
        case GameEventType::LevelStart:
            // Gates the cannon's own fire in Update and finger following in the reflect tutorial;
            // following in other levels doesn't read it.
            _allowInput = true;
            break;
        case GameEventType::GameClear:
        case GameEventType::PlayerDeath:
            _allowInput = false;
            break;
        case GameEventType::BallReflected:
            // LockOn waits for this flag in the reflect tutorial: no target can be locked there
            // until a ball has been reflected.
            _isBallReflected = true;
            break;
        default:
            break;
    }
}

void PlayerHands::OnTriggerEvent(InputEventType eventType) {
    // Only the end of a touch matters here, because CatchMode polls the finger's position itself
    // every frame.
    if (eventType != InputEventType::EndTouch) return;
    if (LevelManager::IsBonusLevel())
        CannonRelease();
    else
        CatchModeRelease();
}

void PlayerHands::Update() {
    // Stops at zero instead of going negative: with 0.05 s left and a 0.1 s frame the result is 0.
    // It counts DeltaTime, not the unscaled time that moves the hand.
    if (_cannonCooltime > 0.0f) _cannonCooltime = std::max(0.0f, _cannonCooltime - engine::Time::DeltaTime());
    if (!LevelManager::IsBonusLevel())
        CatchMode();
    else if (_allowInput)
        CannonRelease();  // the cannon fires by itself whenever it may
}

// Moves the hand part of the way each frame, to the finger point while following and to the
// resting point otherwise, then looks for a lock if a ball is held. It steps aside while a throw
// is running, so the hand isn't pulled towards the finger in the middle of it.
void PlayerHands::CatchMode() {
    PlayerHand* hand = _rightHand.Get();
    InputManager* input = InputManager::Instance();
    if (!hand || !input || hand->IsThrowing()) return;
    // The reflect tutorial uses the plain press state together with _allowInput; everywhere else
    // the test that leaves out presses on the GUI is used, without that flag.
    const bool follow = LevelManager::IsTutorialLevel() && LevelManager::IsReflectTutorial()
                            ? _allowInput && input->IsPressed()
                            : input->PressedExceptGui();
    engine::Vec3 target;
    float t;
    engine::Camera* camera = _mainCam.Get();
    if (follow && camera) {
        // The z added to the touch position is the distance from the camera at which the finger is
        // projected. The lift is added after the projection, so it is in world units and not in
        // pixels.
        target = camera->ScreenToWorldPoint(input->CurrentTouchPos() + engine::Vec3(0, 0, FINGER_DEPTH)) +
                 engine::Vec3(0, FINGER_LIFT, 0);
        t = FOLLOW_RATE * engine::Time::UnscaledDeltaTime();
    } else if (engine::Transform* rest = _rightHandIdlingPos.Get()) {
        target = rest->Position();
        t = REST_RATE * engine::Time::UnscaledDeltaTime();
    } else {
        return;
    }
    // Unscaled, so the hand keeps moving while a tutorial holds the game still.
    engine::Transform& h = hand->GetTransform();
    // At 60 frames a second following covers 20/60, a third of the remaining gap, per frame, and
    // resting 12/60, a fifth. The clamp keeps a slow frame from overshooting: following reaches 1
    // at a frame of 0.05 s.
    h.SetPosition(engine::Vec3::Lerp(h.Position(), target, std::clamp(t, 0.0f, 1.0f)));
    if (hand->HasBall()) LockOn();
}

// Looks along the aim for a lockable target and adds it to _lockedTargets, first dropping the
// earlier lock unless several are allowed. Runs every frame while a ball is held, so sweeping the
// aim over targets is enough to lock them.
void PlayerHands::LockOn() {
    if (LevelManager::IsReflectTutorial() && !_isBallReflected) return;
    engine::Camera* camera = _mainCam.Get();
    engine::Transform* rayPoint = _lockOnRayPoint.Get();
    PlayerHand* hand = _rightHand.Get();
    if (!camera || !rayPoint || !hand) return;
    // Projecting the ray point to the screen and casting back from there gives the ray from the
    // camera through that point. What gets locked is therefore what appears behind the point on
    // screen, whichever way the hand is turned.
    const engine::Vec3 screen = camera->WorldToScreenPoint(rayPoint->Position());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, LOCK_RAY_LENGTH, LayerMaskNo::LOCK_ON_TARGET))
        return;
    LockOnTarget* target = hit.collider->GetSceneObject().GetComponent<LockOnTarget>();
    // A target that reports itself locked is turned away, so resting the aim on it doesn't add it
    // again or repeat the haptic each frame.
    if (!target || target->IsLocked() || !target->Lockable()) return;
    Ball* ball = hand->GrabbedBall();
    // Keeping more than one lock takes both a heavy ball and the Multiple setting. Otherwise the
    // list is cleared before the new target goes in.
    const bool multiple = ball && ball->Weight() == BallWeight::Heavy && _targetingMode == TargetingMode::Multiple;
    if (!multiple && !_lockedTargets.empty()) {
        // The reference may have gone empty since the lock, and then there is no display to undo.
        // OnUnlocked gets true when a lock is replaced and false when it is released for a throw.
        if (LockOnTarget* previous = _lockedTargets.front().Get())
            if (ILockOnTarget* owner = OwnerOf(*previous)) owner->OnUnlocked(true);
        _lockedTargets.clear();
    }
    // Comes after the old lock is undone, so if both targets share one owner, its last call is
    // OnLocked.
    if (ILockOnTarget* owner = OwnerOf(*target)) owner->OnLocked();
    _lockedTargets.emplace_back(target);
    engine::Haptics::Play(engine::HapticKind::LightImpact);
}

// Turns the locks gathered while aiming into a homing throw along them in lock order, or throws
// straight if there are none. Without a ball, or during a throw, a release does nothing.
void PlayerHands::CatchModeRelease() {
    PlayerHand* hand = _rightHand.Get();
    if (!hand || !hand->HasBall() || hand->IsThrowing()) return;
    if (_lockedTargets.empty()) {
        if (LevelManager::IsTutorialLevel()) return;  // the ball stays in hand
        engine::Camera* camera = _mainCam.Get();
        if (!camera) return;
        const engine::Vec3 from = hand->GetTransform().Position();
        // The direction runs from the camera through the hand, not along the hand's own facing.
        // With the camera at (0, 0, 0) and the hand at (0, 0, 4) the target is (0, 0, 16).
        const engine::Vec3 target =
            from + (from - camera->GetTransform().Position()).Normalized() * STRAIGHT_THROW_DISTANCE;
        StartRoutine(hand->StartThrow(target, 0.0f));
        return;
    }
    // A target whose enemy died before the release is still passed on; the ball skips it.
    std::vector<engine::Ref<engine::Transform>> targets;
    targets.reserve(_lockedTargets.size());
    for (auto& ref : _lockedTargets) {
        LockOnTarget* target = ref.Get();
        if (!target) continue;
        if (ILockOnTarget* owner = OwnerOf(*target)) owner->OnUnlocked(false);
        targets.emplace_back(target->GetTransform());
    }
    _lockedTargets.clear();
    // If no locked target is left, the list has still been emptied but no throw starts, so the
    // ball stays in hand for the next release.
    if (!targets.empty()) StartRoutine(hand->StartHomingThrow(std::move(targets)));
}

// Fires one shot unless the cannon is cooling down or inactive. Update may call this every frame,
// so the 0.15 s cooldown is what sets the rate, at six or seven shots a second at most.
void PlayerHands::CannonRelease() {
    if (_cannonCooltime > 0.0f) return;
    BallCannon* cannon = _ballCannon.Get();
    PlayerReticle* reticle = _reticle.Get();
    engine::Camera* camera = _mainCam.Get();
    if (!cannon || !reticle || !camera || !cannon->GetSceneObject().ActiveInHierarchy()) return;
    const engine::Ray ray = camera->ScreenPointToRay(reticle->GetScreenPoint());
    // The fallback aim, 30 units out from the camera. A straight shot goes to this point even if
    // the ray met something nearer.
    const engine::Vec3 aim = camera->GetTransform().Position() + ray.direction.Normalized() * CANNON_RANGE;
    engine::RaycastHit hit;
    bool homed = false;
    // The ray reports its nearest hit within the mask, so another object in front of a ball's
    // touch area prevents homing on that ball.
    if (engine::Physics::Raycast(ray, hit, CANNON_RANGE, _throwTargetLayer) &&
        hit.collider->GetSceneObject().Layer() == LayerNo::BALL_TOUCH_AREA) {
        Ball* ball = hit.collider->GetSceneObject().GetComponentInParent<Ball>(true);
        if (ball && ball->Owner() == BallOwner::Enemy) {
            cannon->StartHomingShoot({engine::Ref<engine::Transform>(hit.collider->GetTransform())});
            homed = true;
        }
    }
    if (!homed) cannon->Shoot(aim);
    // Set after either kind of shot. The early returns above leave it alone, so a call that fires
    // nothing costs no waiting time.
    _cannonCooltime = CANNON_COOLTIME;
}

// Registers the set-up fields only; runtime state such as the locks and the cooldown is left out.
// Required is given to the three references the hand works with, not to the cannon and reticle.
void PlayerHands::RegisterType(engine::TypeRegistry& registry) {
    registry.AddEnum<TargetingMode>("TargetingMode",
                                    {{"Single", TargetingMode::Single}, {"Multiple", TargetingMode::Multiple}});
    registry.AddComponent<PlayerHands>("PlayerHands")
        .Field("_targetingMode", &PlayerHands::_targetingMode)
        .Field("_throwTargetLayer", &PlayerHands::_throwTargetLayer)
        .Field("_rightHand", &PlayerHands::_rightHand)
        .Required()
        .Field("_lockOnRayPoint", &PlayerHands::_lockOnRayPoint)
        .Required()
        .Field("_rightHandIdlingPos", &PlayerHands::_rightHandIdlingPos)
        .Required()
        .Field("_ballCannon", &PlayerHands::_ballCannon)
        .Field("_reticle", &PlayerHands::_reticle);
}

CATCHBACK_REGISTER_TYPE(PlayerHands);

}  // namespace game
