/*
 * Moves one ball through a hand: a touch or GenerateBall puts it on the holding point, and
 * StartThrow swings the hand, lets the ball go and brings the hand home. Two things decide how a
 * touch is answered: whether the holding point has a child, and whether a throw is under way. The
 * ball's owner matters as well, because only enemy balls are caught or sent back. The long motions
 * are routines that a controller starts, so they check after their waits that the hand still
 * exists.
 */
#include "game/admode/PlayerHandAd.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/SoundEffects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/player/HandTouch.h"

namespace game {

void PlayerHandAd::Awake() {
    _defaultLocalPos = GetTransform().LocalPosition();
}

// The holding point's child count is the truth here, not _grabbedBall, which keeps pointing at a
// ball after it has been thrown.
bool PlayerHandAd::HasBall() const {
    engine::Transform* holder = _grabbedBallPos.Get();
    return holder && holder->ChildCount() > 0;
}

Ball* PlayerHandAd::GrabbedBall() const {
    return _grabbedBall.Get();
}

void PlayerHandAd::Update() {
    // A caught ball is parented where it touched; it settles on the holding point here.
    engine::Transform* holder = _grabbedBallPos.Get();
    if (!holder || holder->ChildCount() == 0) return;
    engine::Transform& held = *holder->GetChild(0);
    if (held.LocalPosition() != engine::Vec3::Zero()) held.SetLocalPosition(engine::Vec3::Zero());
}

void PlayerHandAd::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object.Get();
    if (!other || other->Layer() != LayerNo::BALL) return;
    // The collider that was touched may sit on a child of the ball, so the component is looked for
    // upwards.
    Ball* ball = other->GetComponentInParent<Ball>(true);
    if (!ball || ball->Owner() != BallOwner::Enemy) return;
    if (_isThrowing || HasBall()) {
        ReflectBall(*ball);
        engine::Haptics::Play(engine::HapticKind::MediumImpact);
    } else {
        StartRoutine(OnCaughtBall(*ball));
    }
}

// The hand's own colliders must not stop the ball it throws (the ball sits inside them).
void PlayerHandAd::KeepOffTheHand(Ball& ball) {
    // Ignoring is set pair by pair, between the ball's sphere and each collider under the hand. A
    // generated ball is already a child of the hand, so the ball's own colliders turn up in the
    // search and are skipped.
    engine::SphereCollider* ballCollider = ball.Collider();
    if (!ballCollider) return;
    for (engine::Collider* collider : GetSceneObject().GetComponentsInChildren<engine::Collider>(true))
        if (!collider->GetTransform().IsChildOf(ball.GetTransform()))
            engine::Physics::IgnoreCollision(*ballCollider, *collider);
}

engine::Routine PlayerHandAd::OnCaughtBall(Ball& ball) {
    // Once the owner is Player, OnCollisionEnter turns this ball away, so further touches neither
    // catch nor reflect it.
    ball.SetOwner(BallOwner::Player);
    _grabbedBall = ball;
    ball.Grabbed();
    KeepOffTheHand(ball);
    if (engine::Transform* holder = _grabbedBallPos.Get()) ball.GetTransform().SetParent(holder, true);
    if (_catchEffect) {
        const engine::Vec3 at = _grabbedBallPos ? _grabbedBallPos->Position() : GetTransform().Position();
        if (engine::SceneObject* effect =
                engine::Instantiate(*_catchEffect, at, engine::Quat::Identity(), &GetTransform()))
            if (auto* particles = effect->GetComponent<engine::ParticleEffect>()) particles->Play();
    }
    ShakeModel();
    InGameEvents::Trigger(GameEventType::BallCaught);
    engine::Haptics::Play(engine::HapticKind::HeavyImpact);
    engine::SoundEffects::Play(HandTouch::CATCH_SOUND);
    co_await engine::WaitForSeconds(CATCH_PAUSE);
}

void PlayerHandAd::ShakeModel() {
    HandTouch::ShakeModel(_handModel.Get());
}

void PlayerHandAd::ReflectBall(Ball& ball) {
    HandTouch::SendBack(ball, GetTransform());
}

void PlayerHandAd::GenerateBall() {
    engine::Transform* holder = _grabbedBallPos.Get();
    if (!_ballTemplate || !holder) return;
    // The ball is created directly under the holding point, so HasBall is true without a separate
    // parenting step.
    engine::SceneObject* made =
        engine::Instantiate(*_ballTemplate, holder->Position(), engine::Quat::Identity(), holder);
    Ball* ball = made ? made->GetComponent<Ball>() : nullptr;
    if (!ball) return;
    _grabbedBall = ball;
    ball->Grabbed();
    ball->SetOwner(BallOwner::Player);
    KeepOffTheHand(*ball);
}

engine::Routine PlayerHandAd::ResetPos() {
    engine::Ref<PlayerHandAd> self(*this);
    co_await engine::WaitForSeconds(RESET_DELAY);
    if (!self) co_return;
    co_await engine::Tweens::MoveLocal(GetTransform(), _defaultLocalPos, RESET_SECONDS)
        .SetEase(engine::Ease::InOutCubic);
}

engine::Routine PlayerHandAd::StartThrow(engine::Vec3 enemyPos, float fixedThrowPower) {
    // The routine runs on the controller, which may outlive the hand.
    engine::Ref<PlayerHandAd> self(*this);
    // While this is set, an enemy ball that touches the hand is reflected, even after the held one
    // has left.
    _isThrowing = true;
    if (engine::Transform* start = _throwStartPos.Get())
        co_await engine::Tweens::Move(GetTransform(), start->Position(), SWING_SECONDS);
    if (!self) co_return;
    // The swing goes on without a ball if it vanished during the wind-up.
    if (Ball* ball = _grabbedBall.Get()) {
        ball->GetTransform().SetParent(nullptr, true);
        // Ball::Fire multiplies the whole offset to the target by this power, so without a fixed
        // power the launch speed grows with the square of the distance: 10 units give power 4 and
        // about 40 units per second, 5 units give power 2 and about 10.
        const float power =
            fixedThrowPower != 0.0f
                ? fixedThrowPower
                : engine::Vec3::Distance(GetTransform().Position(), enemyPos) * POWER_PER_UNIT;
        ball->Fire(enemyPos + engine::Vec3(0.0f, AIM_ABOVE_TARGET, 0.0f), power);
    }
    if (engine::Transform* end = _throwEndPos.Get())
        co_await engine::Tweens::Move(GetTransform(), end->Position(), SWING_SECONDS);
    if (!self) co_return;
    co_await engine::Tweens::MoveLocal(GetTransform(), engine::Vec3::Zero(), SWING_SECONDS);
    if (!self) co_return;
    // Only a completed swing reaches this line; the early exits above happen when the hand itself
    // is gone.
    _isThrowing = false;
}

void PlayerHandAd::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerHandAd>("PlayerHandAd")
        .Field("_grabbedBallPos", &PlayerHandAd::_grabbedBallPos)
        .Required()
        .Field("_handModel", &PlayerHandAd::_handModel)
        .Field("_throwStartPos", &PlayerHandAd::_throwStartPos)
        .Field("_throwEndPos", &PlayerHandAd::_throwEndPos)
        .Field("_ballTemplate", &PlayerHandAd::_ballTemplate)
        .Field("_catchEffect", &PlayerHandAd::_catchEffect);
}

CATCHBACK_REGISTER_TYPE(PlayerHandAd);

}  // namespace game
