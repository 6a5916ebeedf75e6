/*
 * Fires a newly made ball for each shot. Both shooting calls take the same path: GenerateBall
 * makes and prepares the ball, Kick plays the recoil, and the ball is then sent off and the
 * reference to it dropped. Shoot also turns the model towards its aim, while a homing shot leaves
 * the model as it is. If no ball could be made, the recoil still plays.
 */
#include "game/player/BallCannon.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"

namespace game {

namespace {
const engine::Vec3 KICK{0.2f, 0.2f, 0.2f};
constexpr float KICK_SECONDS = 0.5f;
}  // namespace

void BallCannon::Awake() {
    InGameEvents::Subscribe(this);
}

void BallCannon::OnDestroy() {
    // Pairs with the subscription in Awake, so that no event is sent to a destroyed cannon.
    InGameEvents::Dispose(this);
}

void BallCannon::GenerateBall() {
    engine::Transform* holder = _loadedBallPos.Get();
    // Leaving early keeps _loadedBall empty, as the previous shot reset it, so the caller has
    // nothing to fire.
    if (!_ballTemplate || !holder) return;
    engine::SceneObject* made =
        engine::Instantiate(*_ballTemplate, holder->Position(), engine::Quat::Identity(), holder);
    Ball* ball = made ? made->GetComponent<Ball>() : nullptr;
    // Stored even when null, so the shooting calls can test the reference.
    _loadedBall = ball;
    if (!ball) return;
    ball->SetBonusStageSkin();
    ball->Grabbed();
    ball->SetOwner(BallOwner::Player);
}

void BallCannon::Kick() {
    if (engine::ParticleEffect* smoke = _smokeEffect.Get()) smoke->Play();
    if (engine::SceneObject* model = _model.Get()) {
        // Each punch starts again from the resting scale instead of adding up; the rewound punch
        // is removed, not left paused.
        engine::Transform& t = model->GetTransform();
        engine::Tweens::Rewind(t);
        engine::Tweens::Kill(t);
        engine::Tweens::PunchScale(t, KICK, KICK_SECONDS, 10, 1.0f);
    }
}

void BallCannon::Shoot(const engine::Vec3& targetPos) {
    _isShooting = true;
    GenerateBall();
    Kick();
    // The model and the ball share this raised point: a target at (0, 1, 10) is aimed at as (0, 5,
    // 10).
    const engine::Vec3 aim = targetPos + engine::Vec3::Up() * AIM_ABOVE_TARGET;
    if (engine::SceneObject* model = _model.Get()) {
        engine::Transform& t = model->GetTransform();
        t.SetForward(aim - t.Position());
    }
    if (Ball* ball = _loadedBall.Get()) ball->Fire(aim, SHOT_POWER);
    // The cannon lets go of the ball once it is fired, so the next shot cannot act on it again.
    _loadedBall.Reset();
    _isShooting = false;
}

void BallCannon::StartHomingShoot(std::vector<engine::Ref<engine::Transform>> targets) {
    _isShooting = true;
    GenerateBall();
    Kick();
    // The list was taken by value, so it can be moved on to the ball without another copy.
    if (Ball* ball = _loadedBall.Get()) ball->SetHomingTargets(std::move(targets), HOMING_SPEED);
    _loadedBall.Reset();
    _isShooting = false;
}

void BallCannon::RegisterType(engine::TypeRegistry& registry) {
    // Required applies to the field bound just before it: the holder and the ball template, the
    // two things GenerateBall cannot do without.
    registry.AddComponent<BallCannon>("BallCannon")
        .Field("_loadedBallPos", &BallCannon::_loadedBallPos)
        .Required()
        .Field("_model", &BallCannon::_model)
        .Field("_smokeEffect", &BallCannon::_smokeEffect)
        .Field("_ballTemplate", &BallCannon::_ballTemplate)
        .Required();
}

CATCHBACK_REGISTER_TYPE(BallCannon);

}  // namespace game
