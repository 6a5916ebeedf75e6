/*
 * Decides what happens to a ball at the player's hand, from contact to throw. A collision with an
 * enemy ball leads to a catch or, if the hand is busy, to a deflection that makes the held ball
 * heavy; GenerateBall fills the hand without a contact. The throws are coroutines that wind up,
 * release the ball and follow through. These paths share _grabbedBall, the children of the holding
 * point and _isThrowing, and other components follow along through the in-game events.
 */
#include "game/player/PlayerHand.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/SoundEffects.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/player/BigBallAbility.h"
#include "game/player/HandTouch.h"
#include "game/ui/PlayingWindowHandler.h"

namespace game {

namespace {
constexpr float AIM_ABOVE_TARGET = 2.0f;
}  // namespace

void PlayerHand::Awake() {
    InGameEvents::Subscribe(this);
    // Looked up once and kept; without a window AwardXP quietly does nothing.
    if (engine::SceneObject* window = engine::SceneObject::FindWithTag(TagName::PLAYING_WINDOW))
        _playingWindow = window->GetComponent<PlayingWindowHandler>();
    LoadSkin();
}

void PlayerHand::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlayerHand::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::HandSkinChanged) LoadSkin();
}

void PlayerHand::LoadSkin() {
    engine::Transform* skins = _handSkins.Get();
    if (!skins) return;
    int skin = Data::GetCurrentHandSkin();
    // With 5 models the valid skins are 0 to 4, so a stored 5 is logged and skin 0 shown. The loop
    // below then leaves exactly one model active.
    if (skin < 0 || skin >= skins->ChildCount()) {
        engine::Log::Error("PlayerHand: the stored hand skin " + std::to_string(skin) +
                           " is not one of the " + std::to_string(skins->ChildCount()) +
                           " hand models; showing skin 0");
        skin = 0;
    }
    for (int i = 0; i < skins->ChildCount(); ++i)
        skins->GetChild(i)->GetSceneObject().SetActive(i == skin);
}

bool PlayerHand::HasBall() const {
    engine::Transform* holder = _grabbedBallPos.Get();
    // Counts the holder's children and does not look at _grabbedBall, so anything parented to the
    // holding point makes the hand count as full. Keep other objects out from under it.
    return holder && holder->ChildCount() > 0;
}

Ball* PlayerHand::GrabbedBall() const {
    return _grabbedBall.Get();
}

void PlayerHand::AwardXP(int value) {
    if (PlayingWindowHandler* window = _playingWindow.Get()) window->AddXP(value, GetTransform().Position());
}

// ---------------------------------------------------------------- contacts

void PlayerHand::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object.Get();
    if (!other || other->Layer() != LayerNo::BALL) return;
    Ball* ball = other->GetComponentInParent<Ball>(true);
    // Balls of the player or of nobody simply bounce off the hand.
    if (!ball || ball->Owner() != BallOwner::Enemy) return;
    // The ball may have left the holder while the hand is still following through, so the throw
    // flag is tested too; otherwise a ball could be caught in mid-swing.
    if (_isThrowing || HasBall()) {
        DeflectBall(*ball);
        // Does nothing when no ball is held or the held one is already heavy.
        SetHeavyBall();
    } else {
        OnCaughtBall(*ball);
    }
}

// For a ball the hand made itself. It is already a child of the holder, so it is not parented
// here, and it brings no experience, effect or catch event.
void PlayerHand::TakeBall(Ball& ball) {
    _grabbedBall = ball;
    ball.Grabbed();
    ball.SetOwner(BallOwner::Player);
    if (engine::Collider* area = ball.TouchArea()) area->SetEnabled(false);
    // The thrown ball must not hit the hand on its way out.
    engine::Collider* handCollider = _handCollider.Get();
    engine::SphereCollider* ballCollider = ball.Collider();
    if (handCollider && ballCollider) engine::Physics::IgnoreCollision(*ballCollider, *handCollider);
}

void PlayerHand::OnCaughtBall(Ball& ball) {
    // From here on the ball is no longer an enemy's, so another contact with the hand, the magnet
    // or the player's body is ignored.
    ball.SetOwner(BallOwner::Player);
    _grabbedBall = ball;
    ball.Grabbed();
    if (engine::Collider* area = ball.TouchArea()) area->SetEnabled(false);
    if (engine::Transform* holder = _grabbedBallPos.Get()) {
        // Being a child of the holder is what makes HasBall true; the zero local position then
        // puts the ball right on the holding point.
        ball.GetTransform().SetParent(holder, false);
        ball.GetTransform().SetLocalPosition(engine::Vec3::Zero());
    }
    engine::Collider* handCollider = _handCollider.Get();
    engine::SphereCollider* ballCollider = ball.Collider();
    // The ball now sits at the hand, and without this the two colliders would push against each
    // other while it is held and when it is thrown.
    if (handCollider && ballCollider) engine::Physics::IgnoreCollision(*ballCollider, *handCollider);

    BigBallAbility* bigBall = _bigBallAbility.Get();
    if (_catchEffect && !(bigBall && bigBall->Enabled())) {
        // Without a holding point the sparkle appears at the hand itself. It is made as a child of
        // the hand, so it moves along with it.
        engine::Vec3 at = _grabbedBallPos ? _grabbedBallPos->Position() : GetTransform().Position();
        if (engine::SceneObject* effect =
                engine::Instantiate(*_catchEffect, at, engine::Quat::Identity(), &GetTransform()))
            if (auto* particles = effect->GetComponent<engine::ParticleEffect>()) particles->Play();
    }
    ShakeModel();
    AwardXP(CATCH_XP);
    // Read before BallCaught goes out, so nothing a listener does to the ball can change the
    // answer.
    const bool fever = ball.IsFeverBall();
    // The ball must be stored and in place by now, because CaughtBallAbility asks for
    // GrabbedBall() on this event. FeverBallCaught follows as an extra, so a fever ball triggers
    // both.
    InGameEvents::Trigger(GameEventType::BallCaught);
    if (fever) InGameEvents::Trigger(GameEventType::FeverBallCaught);
    engine::Haptics::Play(engine::HapticKind::HeavyImpact);
    engine::SoundEffects::Play(HandTouch::CATCH_SOUND);
}

void PlayerHand::ShakeModel() {
    HandTouch::ShakeModel(_handModel.Get());
}

// The ball is neither stored nor given a new owner here, so the hand stays as it was.
void PlayerHand::DeflectBall(Ball& ball) {
    HandTouch::SendBack(ball, GetTransform());
    AwardXP(DEFLECT_XP);
    engine::Haptics::Play(engine::HapticKind::MediumImpact);
}

void PlayerHand::SetHeavyBall() {
    // Both are needed: the holder must be filled and the reference still set, which it no longer
    // is once a throw has released the ball.
    Ball* ball = HasBall() ? _grabbedBall.Get() : nullptr;
    if (!ball || ball->Weight() == BallWeight::Heavy) return;
    ball->SetWeight(BallWeight::Heavy);
    if (engine::ParticleEffect* fire = _heavyBallFireEffect.Get()) {
        // Stopped first so that the flames start afresh, with their tilt set again before they
        // play.
        fire->Stop();
        fire->GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
        fire->Play();
    }
    if (engine::ParticleEffect* burst = _heavyBallImpactEffect.Get()) burst->Play();
    engine::Haptics::Play(engine::HapticKind::HeavyImpact);
}

// ---------------------------------------------------------------- balls of its own and throws

void PlayerHand::GenerateBall() {
    engine::Transform* holder = _grabbedBallPos.Get();
    if (!_ballTemplate || !holder) return;
    // Made directly under the holder, so HasBall is true before TakeBall runs.
    engine::SceneObject* made =
        engine::Instantiate(*_ballTemplate, holder->Position(), engine::Quat::Identity(), holder);
    if (!made) return;
    if (Ball* ball = made->GetComponent<Ball>()) TakeBall(*ball);
}

// The target is taken by value because the coroutine goes on after its caller has moved on; a
// reference could dangle after the first wait.
engine::Routine PlayerHand::StartThrow(engine::Vec3 targetPos, float fixedThrowPower) {
    // Set before the first wait, so a ball that touches the hand during the wind-up is already
    // deflected.
    _isThrowing = true;
    if (engine::ParticleEffect* fire = _heavyBallFireEffect.Get()) fire->Stop();
    InGameEvents::Trigger(GameEventType::BallWillThrow);
    // Without a start point the wind-up is skipped and the ball leaves at once; a missing end
    // point likewise drops the follow-through.
    if (engine::Transform* start = _throwStartPos.Get())
        co_await engine::Tweens::Move(GetTransform(), start->Position(), SWING_SECONDS);
    // Fetched only after the wait, since the ball may have gone during the wind-up. The events and
    // the follow-through still run without it.
    if (Ball* ball = _grabbedBall.Get()) {
        // Measured from the hand's place after the wind-up to the target itself, not to the raised
        // aim point. At 20 units the power is 20 x 0.05 + 2 = 3.
        const float power = fixedThrowPower != 0.0f
                                ? fixedThrowPower
                                : engine::Vec3::Distance(GetTransform().Position(), targetPos) * 0.05f + 2.0f;
        ball->Fire(targetPos + engine::Vec3::Up() * AIM_ABOVE_TARGET, power);
    }
    _grabbedBall.Reset();
    if (engine::Transform* end = _throwEndPos.Get())
        co_await engine::Tweens::Move(GetTransform(), end->Position(), SWING_SECONDS);
    // Triggered before the flag is cleared, so IsThrowing() is still true at this moment.
    InGameEvents::Trigger(GameEventType::BallDidThrow);
    _isThrowing = false;
}

// Takes the same steps as StartThrow in the same order, so a change to the flag, the events or the
// swing belongs in both.
engine::Routine PlayerHand::StartHomingThrow(std::vector<engine::Ref<engine::Transform>> targets) {
    _isThrowing = true;
    if (engine::ParticleEffect* fire = _heavyBallFireEffect.Get()) fire->Stop();
    InGameEvents::Trigger(GameEventType::BallWillThrow);
    if (engine::Transform* start = _throwStartPos.Get())
        co_await engine::Tweens::Move(GetTransform(), start->Position(), SWING_SECONDS);
    // The list is moved into the call and must not be used after this line.
    if (Ball* ball = _grabbedBall.Get()) ball->SetHomingTargets(std::move(targets), HOMING_SPEED);
    _grabbedBall.Reset();
    if (engine::Transform* end = _throwEndPos.Get())
        co_await engine::Tweens::Move(GetTransform(), end->Position(), SWING_SECONDS);
    InGameEvents::Trigger(GameEventType::BallDidThrow);
    _isThrowing = false;
}

void PlayerHand::RegisterType(engine::TypeRegistry& registry) {
    // Required() marks the field named just before it, here the holding point and the hand's
    // collider. The others may be left unset and are tested before use.
    registry.AddComponent<PlayerHand>("PlayerHand")
        .Field("_grabbedBallPos", &PlayerHand::_grabbedBallPos)
        .Required()
        .Field("_handModel", &PlayerHand::_handModel)
        .Field("_handSkins", &PlayerHand::_handSkins)
        .Field("_handCollider", &PlayerHand::_handCollider)
        .Required()
        .Field("_throwStartPos", &PlayerHand::_throwStartPos)
        .Field("_throwEndPos", &PlayerHand::_throwEndPos)
        .Field("_heavyBallFireEffect", &PlayerHand::_heavyBallFireEffect)
        .Field("_heavyBallImpactEffect", &PlayerHand::_heavyBallImpactEffect)
        .Field("_bigBallAbility", &PlayerHand::_bigBallAbility)
        .Field("_ballTemplate", &PlayerHand::_ballTemplate)
        .Field("_catchEffect", &PlayerHand::_catchEffect);
}

CATCHBACK_REGISTER_TYPE(PlayerHand);

}  // namespace game
