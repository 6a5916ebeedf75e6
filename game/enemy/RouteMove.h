#pragma once

#include "engine/math/Vec3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class EnemyAnimation;

/// One leg of a walking enemy's route: turn towards `target`, run there in a straight line at
/// `secondsPerUnit` (linear), then turn to face the player and stand. The routine's owner must
/// outlive it (it is the enemy's own behaviour).
engine::Routine RunRouteLeg(engine::Transform& self, engine::Vec3 target, float secondsPerUnit,
                            engine::Ref<EnemyAnimation> animation, engine::Ref<engine::Transform> player);

}  // namespace game
