/*
 * Keeps one ball waiting at the muzzle and, in an endless routine, fires it at the player and
 * loads the next. Events frame that work: the loaded level supplies the player to aim at, and the
 * game's clearing or the player's death stops the routine. The stop goes through the stored
 * handle, so whoever starts the routine has to put its handle there.
 */
#include "game/enemy/PlacedBallCannon.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"

namespace game {

namespace {
const engine::Vec3 RECOIL{0.2f, 0.2f, 0.2f};
constexpr float RECOIL_SECONDS = 0.5f;
}  // namespace

void PlacedBallCannon::Awake() {
    InGameEvents::Subscribe(this);
}

void PlacedBallCannon::OnDestroy() {
    InGameEvents::Dispose(this);
}

void PlacedBallCannon::Start() {
    GenerateBall();
}

void PlacedBallCannon::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelLoaded) {
        if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
            _playerTransform = &player->GetTransform();
    } else if (eventType == GameEventType::GameClear || eventType == GameEventType::PlayerDeath) {
        StopRoutine(_shootingRoutine);
    }
}

Ball* PlacedBallCannon::LoadedBall() const {
    return _generatedBall.Get();
}

// The ball is made as a child of the muzzle and marked as grabbed. Without a template or a muzzle
// it returns early and leaves the old reference as it was.
void PlacedBallCannon::GenerateBall() {
    engine::Transform* muzzle = _generatedBallPos.Get();
    if (!_ballTemplate || !muzzle) return;
    engine::SceneObject* made =
        engine::Instantiate(*_ballTemplate, muzzle->Position(), engine::Quat::Identity(), muzzle);
    Ball* ball = made ? made->GetComponent<Ball>() : nullptr;
    _generatedBall = ball;
    if (ball) ball->Grabbed();
}

engine::Routine PlacedBallCannon::StartShooting() {
    co_await engine::WaitForSeconds(_firstActionDelay);
    for (;;) {
        Ball* ball = _generatedBall.Get();
        engine::Transform* player = _playerTransform.Get();
        // With no ball or no player yet, the shot is skipped but the interval still passes, so the
        // loop looks again at the next beat.
        if (ball && player) {
            ball->SetOwner(BallOwner::Enemy);
            if (engine::ParticleEffect* smoke = _smokeEffect.Get()) smoke->Play();
            if (engine::SceneObject* model = _model.Get()) {
                engine::Transform& t = model->GetTransform();
                // Rewinding before the kill returns the model to the scale the last punch began
                // from. A kill alone could leave it stretched, and the next punch would build on
                // that.
                engine::Tweens::Rewind(t, true);
                engine::Tweens::Kill(t);
                engine::Tweens::PunchScale(t, RECOIL, RECOIL_SECONDS, 10, 1.0f);
            }
            // Flight time comes from the distance to the player's own position, although the aim
            // point lies one unit above and one behind it: 10 units away gives 0.9 seconds.
            const float d = engine::Vec3::Distance(GetTransform().Position(), player->Position());
            const engine::Vec3 target = player->Position() + engine::Vec3::Up() - player->Forward();
            ball->FireUsingTween(target, d * FLIGHT_SECONDS_PER_UNIT);
            // Cleared first because GenerateBall can return early, which would leave the ball
            // already in flight to be fired again.
            _generatedBall.Reset();
            GenerateBall();
        }
        co_await engine::WaitForSeconds(_actionInterval);
    }
}

void PlacedBallCannon::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlacedBallCannon>("PlacedBallCannon")
        .Field("_firstActionDelay", &PlacedBallCannon::_firstActionDelay)
        .Field("_actionInterval", &PlacedBallCannon::_actionInterval)
        .Field("_generatedBallPos", &PlacedBallCannon::_generatedBallPos)
        .Required()
        .Field("_model", &PlacedBallCannon::_model)
        .Field("_smokeEffect", &PlacedBallCannon::_smokeEffect)
        .Field("_ballTemplate", &PlacedBallCannon::_ballTemplate)
        .Required();
}

CATCHBACK_REGISTER_TYPE(PlacedBallCannon);

}  // namespace game
