/*
 * Chooses the stops of a there-and-back walk for the base class's attack cycle, and breaks that
 * cycle off on a hit to begin it again after a delay.
 */
#include "game/enemy/RoundTripEnemy.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/TransformExtensions.h"
#include "game/enemy/EnemyAnimation.h"

namespace game {

void RoundTripEnemy::OnHitBall() {
    if (_animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
    // A move in progress stops where the enemy stands.
    engine::Tweens::Kill(GetTransform());
    if (engine::Transform* player = _playerTransform.Get())
        TransformExtensions::LookYToTarget(GetTransform(), *player);
    StopPatrol();
    // The check point was already advanced when the interrupted move began, so the first move
    // after the restart heads for the stop after it.
    ComponentExtensions::ExecWithDelay(*this, RESTART_DELAY, [this] { OnStartAction(); });
}

engine::Routine RoundTripEnemy::MoveNextCheckPoint() {
    engine::Transform* points = _checkPoints.Get();
    if (!points || points->ChildCount() == 0) co_return;
    engine::Vec3 target;
    if (!_currentCheckPoint) {
        _currentCheckPoint = points->GetChild(0);
        target = _currentCheckPoint->Position();
    } else {
        const int last = points->ChildCount() - 1;
        // With three points the indexes run 0, 1, 2, then 1, 0, and -1 means home, where the
        // direction turns outward again.
        const int i = _currentCheckPoint->GetSiblingIndex() + (_isReturnTrip ? -1 : 1);
        if (i < 0) {
            _currentCheckPoint.Reset();
            target = _defaultPos;
        } else {
            // With a single point the step out from 0 gives 1, which has no child; the clamp holds
            // it at 0 and the trip turns back.
            _currentCheckPoint = points->GetChild(std::min(i, last));
            target = _currentCheckPoint->Position();
        }
        if (i >= last)
            _isReturnTrip = true;
        else if (_isReturnTrip && i < 0)
            _isReturnTrip = false;
    }
    co_await WalkTo(target);
}

void RoundTripEnemy::RegisterType(engine::TypeRegistry& registry) {
    auto type = registry.AddComponent<RoundTripEnemy>("RoundTripEnemy");
    RouteFields(type);
}

CATCHBACK_REGISTER_TYPE(RoundTripEnemy);

}  // namespace game
