/*
 * Chooses each stop of an endless walking loop for the throw-and-move cycle that the base class
 * runs.
 */
#include "game/enemy/PatrollingEnemy.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/enemy/EnemyAnimation.h"

namespace game {

void PatrollingEnemy::OnHitBall() {
    if (!_isThrowing && _animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
}

// Advances by sibling index, with a null check point standing for home. With three points the
// targets are 0, 1, 2; index 3 is past the end, so the reference is cleared and the walk goes
// home, and the next call starts at point 0. Without points it returns at once and the enemy
// throws again from where it stands.
engine::Routine PatrollingEnemy::MoveNextCheckPoint() {
    engine::Transform* points = _checkPoints.Get();
    if (!points || points->ChildCount() == 0) co_return;
    engine::Vec3 target;
    if (!_currentCheckPoint) {
        _currentCheckPoint = points->GetChild(0);
        target = _currentCheckPoint->Position();
    } else {
        const int next = _currentCheckPoint->GetSiblingIndex() + 1;
        if (next >= points->ChildCount()) {
            _currentCheckPoint.Reset();
            target = _defaultPos;
        } else {
            _currentCheckPoint = points->GetChild(next);
            target = _currentCheckPoint->Position();
        }
    }
    co_await WalkTo(target);
}

void PatrollingEnemy::RegisterType(engine::TypeRegistry& registry) {
    auto type = registry.AddComponent<PatrollingEnemy>("PatrollingEnemy");
    RouteFields(type);
}

CATCHBACK_REGISTER_TYPE(PatrollingEnemy);

}  // namespace game
