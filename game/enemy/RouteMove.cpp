/*
 * Walks an enemy along one straight leg as a coroutine that its attack routine can await.
 */
#include "game/enemy/RouteMove.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/TransformExtensions.h"
#include "game/enemy/EnemyAnimation.h"

namespace game {

engine::Routine RunRouteLeg(engine::Transform& self, engine::Vec3 target, float secondsPerUnit,
                            engine::Ref<EnemyAnimation> animation, engine::Ref<engine::Transform> player) {
    // The object may be destroyed while the tween runs, which would leave `self` dangling, so
    // after the wait only this reference is used.
    engine::Ref<engine::Transform> me(self);
    TransformExtensions::LookYToTarget(self, target);
    if (animation) animation->SetState(EnemyAnimationState::Running);
    // At 0.2 seconds per unit, 5 units take 1 second.
    const float seconds = engine::Vec3::Distance(self.Position(), target) * secondsPerUnit;
    co_await engine::Tweens::Move(self, target, seconds).SetEase(engine::Ease::Linear);
    if (!me) co_return;
    if (engine::Transform* p = player.Get()) TransformExtensions::LookYToTarget(*me, *p);
    if (animation) animation->SetState(EnemyAnimationState::Idle);
}

}  // namespace game
