/*
 * Plays the hand model's jolt as two tweens, one for the turn and one for the move, and computes
 * the direction in which a touched ball is sent back.
 */
#include "game/player/HandTouch.h"

#include "engine/audio/SoundEffects.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ball/Ball.h"

namespace game::HandTouch {

namespace {
constexpr float SHAKE_SECONDS = 0.2f;
const engine::Vec3 SHAKE_TURN{30.0f, 0.0f, 0.0f};
const engine::Vec3 SHAKE_MOVE{0.0f, -0.1f, -0.7f};
}  // namespace

void ShakeModel(engine::SceneObject* model) {
    if (!model) return;
    engine::Transform& t = model->GetTransform();
    // Two yoyo loops are one swing out and one back, so the model ends in the pose it had at the
    // call.
    engine::Tweens::RotateLocal(t, t.LocalEulerAngles() + SHAKE_TURN, SHAKE_SECONDS)
        .SetEase(engine::Ease::OutQuart)
        .SetLoops(2, engine::LoopType::Yoyo);
    engine::Tweens::MoveLocal(t, t.LocalPosition() + SHAKE_MOVE, SHAKE_SECONDS)
        .SetEase(engine::Ease::OutQuart)
        .SetLoops(2, engine::LoopType::Yoyo);
}

void SendBack(Ball& ball, const engine::Transform& hand) {
    const engine::Vec3 v = ball.GetVelocity().Normalized();
    const engine::Vec3 n = hand.Forward();
    // Reflection, v - 2(n·v)n. With v (0.6, 0, -0.8) and n (0, 0, 1) the dot product is -0.8 and r
    // is (0.6, 0, 0.8); the ball then gets (0.6, 0, 1).
    const engine::Vec3 r = v - n * (2.0f * engine::Vec3::Dot(n, v));
    ball.Reflect({r.x, 0.0f, 1.0f});
    engine::SoundEffects::Play(DEFLECT_SOUND);
}

}  // namespace game::HandTouch
