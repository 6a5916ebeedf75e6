/*
 * Lets an enemy hold, throw and drop one tracked ball at a time. _grabbedBall is the state the
 * methods share: GenerateBall sets it, ThrowBall and DropBall clear it, and it can change during
 * the waits inside the routines. A polling routine started in Awake empties the hand after death.
 * ThrowBall needs a target, which arrives with the PlayerSpawned event, and the pace of pick-up,
 * throw and flight comes from the number of cleared levels.
 */
#include "game/enemy/EnemyThrow.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/core/TransformExtensions.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {

constexpr float PICK_UP_BEFORE_BALL = 0.4f;
constexpr float PICK_UP_AFTER_BALL = 0.5f;
constexpr float THROW_WIND_UP = 0.6f;
// At 10 units the flight takes 1 second before GetBallSpeedMultiplier shortens it.
constexpr float FLIGHT_SECONDS_PER_UNIT = 0.1f;
constexpr float SCATTER_X = 0.15f;
constexpr float SCATTER_Y = 0.1f;
constexpr float DEAD_CHECK_PERIOD = 0.4f;

// Progress in tens of cleared levels, counting the level being played.
float Progress() {
    // No cleared level gives 0.1, 9 give 1.0 and 29 give 3.0.
    return (static_cast<float>(Data::GetClearCount()) + 1.0f) / 10.0f;
}

}  // namespace

float EnemyThrow::GetActionIntervalMultiplier() {
    // With 9 levels cleared this is 0.9; the floor of 0.7 is reached at 29.
    return std::clamp(1.0f - 0.1f * Progress(), 0.7f, 1.0f);
}

float EnemyThrow::GetActionAnimSpeedMultiplier() {
    // Callers add this to 1 for the animation speed and subtract it from 1 for the waits. The cap
    // of 0.3 is reached at 59 cleared levels.
    return std::clamp(0.05f * Progress(), 0.0f, 0.3f);
}

float EnemyThrow::GetBallSpeedMultiplier() {
    // It scales a time, so a smaller value means a faster ball. The floor of 0.5 is reached at 49
    // cleared levels.
    return std::clamp(1.0f - 0.1f * Progress(), 0.5f, 1.0f);
}

void EnemyThrow::Awake() {
    _animation = GetComponent<EnemyAnimation>();
    StartRoutine(DropBallIfDead());
    InGameEvents::Subscribe(this);
}

void EnemyThrow::OnDestroy() {
    InGameEvents::Dispose(this);
}

void EnemyThrow::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::PlayerSpawned) return;
    if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
        _playerTransform = &player->GetTransform();
}

bool EnemyThrow::HasBall() const {
    return _grabbedBall.Get() != nullptr;
}

Ball* EnemyThrow::GrabbedBall() const {
    return _grabbedBall.Get();
}

void EnemyThrow::GenerateBall() {
    engine::Transform* hand = _grabbedBallPos.Get();
    if (!_ballTemplate || !hand) return;
    engine::SceneObject* made =
        engine::Instantiate(*_ballTemplate, hand->Position(), engine::Quat::Identity());
    if (!made) return;
    Ball* ball = made->GetComponent<Ball>();
    // Stored before the null check, so a template without a Ball component leaves the hand
    // counting as empty.
    _grabbedBall = ball;
    if (!ball) return;
    if (_bombThrowing) ball->SetBombState();
    made->GetTransform().SetParent(hand, true);
    ball->SetOwner(BallOwner::Enemy);
    ball->Grabbed();
}

void EnemyThrow::DropBall() {
    Ball* ball = _grabbedBall.Get();
    if (!ball) return;
    ball->UnGrabbed();
    ball->SetOwner(BallOwner::None);
    _grabbedBall.Reset();
}

engine::Routine EnemyThrow::PickUpBall() {
    if (EnemyAnimation* animation = _animation.Get()) {
        animation->SetSpeed(1.0f + GetActionAnimSpeedMultiplier());
        animation->SetState(EnemyAnimationState::PickUpBall);
    }
    // The wait shrinks by the same bonus that speeds up the animation, to keep the ball's
    // appearance close to the motion: a bonus of 0.05 turns 0.4 s into 0.38 s.
    co_await engine::WaitForSeconds((1.0f - GetActionAnimSpeedMultiplier()) * PICK_UP_BEFORE_BALL);
    GenerateBall();
    co_await engine::WaitForSeconds((1.0f - GetActionAnimSpeedMultiplier()) * PICK_UP_AFTER_BALL);
    if (EnemyAnimation* animation = _animation.Get()) animation->SetSpeed(1.0f);
}

engine::Routine EnemyThrow::ThrowBall() {
    if (!HasBall() || !_playerTransform) co_return;
    if (EnemyAnimation* animation = _animation.Get())
        animation->SetSpeed(1.0f + GetActionAnimSpeedMultiplier());
    TransformExtensions::LookYToTarget(GetTransform(), *_playerTransform);
    if (EnemyAnimation* animation = _animation.Get()) animation->SetState(EnemyAnimationState::Throw);
    co_await engine::WaitForSeconds((1.0f - GetActionAnimSpeedMultiplier()) * THROW_WIND_UP);
    // Reset ahead of the exits below, so a throw called off after the wind-up does not leave the
    // animation running fast.
    if (EnemyAnimation* animation = _animation.Get()) animation->SetSpeed(1.0f);
    engine::Transform* player = _playerTransform.Get();
    if (!player) co_return;
    const float d = engine::Vec3::Distance(GetTransform().Position(), player->Position());
    // The aim point lies one unit above the player's position and one unit behind it along its
    // facing.
    engine::Vec3 target = player->Position() + engine::Vec3::Up() - player->Forward();
    if (!LevelManager::IsTutorialLevel())
        target += engine::Vec3(engine::Random::Range(-SCATTER_X, SCATTER_X),
                               engine::Random::Range(-SCATTER_Y, SCATTER_Y), 0.0f);
    Ball* ball = _grabbedBall.Get();
    if (!ball) co_return;  // dropped during the wind-up
    ball->FireUsingTween(target, d * FLIGHT_SECONDS_PER_UNIT * GetBallSpeedMultiplier());
    // The hand gives up the ball once it flies; otherwise DropBallIfDead could release it in
    // mid-flight when the thrower dies.
    _grabbedBall.Reset();
    InGameEvents::Trigger(GameEventType::EnemyThrowing);
}

// Checks every 0.4 s, so a dead enemy can keep its ball for about that long. Dying with an empty
// hand does not end the loop, so a ball made afterwards is dropped too. It runs on this component,
// apart from the attack routines that the behaviours stop.
engine::Routine EnemyThrow::DropBallIfDead() {
    for (;;) {
        if (HasBall() && _isDead) {
            DropBall();
            co_return;
        }
        co_await engine::WaitForSeconds(DEAD_CHECK_PERIOD);
    }
}

void EnemyThrow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<EnemyThrow>("EnemyThrow")
        .Field("_bombThrowing", &EnemyThrow::_bombThrowing)
        .Field("_grabbedBallPos", &EnemyThrow::_grabbedBallPos)
        .Required()
        .Field("_ballTemplate", &EnemyThrow::_ballTemplate)
        .Required();
}

CATCHBACK_REGISTER_TYPE(EnemyThrow);

}  // namespace game
