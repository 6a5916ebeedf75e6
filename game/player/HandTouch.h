#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class Ball;

/// What a hand does when a ball touches it, the same for the player's hand and the ad-capture
/// hand: the sounds, the model's jolt and the ball sent back.
namespace HandTouch {

inline constexpr const char* CATCH_SOUND = "SE/Soccer Ball Catch 09";
inline constexpr const char* DEFLECT_SOUND = "SE/Special Hit 4_2";

/// Jolts the hand's model back and down and lets it spring home (0.2 s each way).
void ShakeModel(engine::SceneObject* model);
/// Mirrors the ball's direction on the hand's forward axis and sends it out level along the
/// world's forward axis, keeping the sideways part, with the deflect sound.
void SendBack(Ball& ball, const engine::Transform& hand);

}  // namespace HandTouch
}  // namespace game
